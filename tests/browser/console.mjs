// The console in a real browser: Debian's Chromium, headless, phone-sized.
// Started by the program's end-to-end test with the console's address and
// passwords in the environment; prints one line per check and exits 1 on the
// first that fails.
//   BELL_CONSOLE_URL     http://127.0.0.1:<port>/
//   BELL_ADMIN_PASSWORD  the password of 管理 (查看 has none)
//   BELL_SCREENSHOT      where to write the phone-sized picture (optional)
import puppeteer from 'puppeteer-core';

const url = process.env.BELL_CONSOLE_URL;
const adminPassword = process.env.BELL_ADMIN_PASSWORD;
const screenshot = process.env.BELL_SCREENSHOT;

function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) throw new Error(what);
}

async function login(page, role, password) {
  await page.goto(url, { waitUntil: 'networkidle0' });
  await page.waitForSelector('#login:not([hidden]), #console:not([hidden])');
  if (await page.$('#console:not([hidden])')) {
    await page.click('#logout');
    await page.waitForSelector('#login:not([hidden])');
  }
  await page.select('#role', role);
  await page.$eval('#password', (field, value) => { field.value = value; }, password);
  await page.$eval('#loginError', (node) => { node.textContent = ''; });
  await page.click('#loginForm button');
}

const text = (page, selector) => page.$eval(selector, (node) => node.textContent);

async function state(page) {
  return page.evaluate(async () => (await fetch('/state')).json());
}

async function main() {
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 1, isMobile: true });
    page.on('dialog', (dialog) => dialog.accept());

    await login(page, '管理', 'wrong password');
    await page.waitForFunction(() => document.querySelector('#loginError').textContent !== '');
    const loginError = await text(page, '#loginError');
    check(loginError.includes('密码不对'), 'a wrong password is refused: ' + loginError);

    await login(page, '查看', '');
    await page.waitForSelector('#console:not([hidden])');
    check(await page.$eval('#actions', (node) => node.hidden), 'a viewer sees no actions');
    const refused = await page.evaluate(async () => {
      const token = (await (await fetch('/state')).json()).token;
      const answer = await fetch('/action/pause', { method: 'POST', headers: { 'X-Bell-Token': token } });
      return answer.status;
    });
    check(refused === 403, 'a viewer cannot act, even with its token');

    await login(page, '管理', adminPassword);
    await page.waitForSelector('#console:not([hidden])');
    await page.waitForSelector('#today tbody tr');
    check(!(await page.$eval('#actions', (node) => node.hidden)), '管理 sees the actions');

    const noToken = await page.evaluate(async () => (await fetch('/action/pause', { method: 'POST' })).status);
    check(noToken === 403, 'a request without the token is refused');

    await page.click('#pause');
    await page.waitForFunction(() => document.querySelector('#state').textContent === '已暂停');
    check((await state(page)).paused === true, 'pause from the page');
    await page.click('#resume');
    await page.waitForFunction(() => document.querySelector('#state').textContent !== '已暂停');
    check((await state(page)).paused === false, 'resume from the page');

    // A page of another site posts a form at the console: the browser sends no
    // session cookie (SameSite) and the server wants token and origin anyway.
    const other = await browser.newPage();
    await other.setContent(`<form id="f" method="post" action="${url}action/pause"></form>`);
    await Promise.all([other.waitForNavigation().catch(() => {}), other.$eval('#f', (form) => form.submit())]);
    check((await state(page)).paused === false, 'a cross-site form changes nothing');
    await other.close();

    // The scheduled bell comes: the list, pushed over the WebSocket, says so.
    await page.waitForFunction(
      () => [...document.querySelectorAll('#today tbody tr')].some((row) => row.className === 'played' || row.className === 'failed'),
      { timeout: 30000 });
    check(true, 'the list shows the bell that rang, pushed over the WebSocket');

    await page.click('#bells button[data-bell="1"]');
    await page.waitForFunction(() => document.querySelector('#message').textContent.startsWith('已打铃'));
    check(true, 'a bell rung from the page');

    await page.evaluate(() => [...document.querySelectorAll('#signals button')]
      .find((button) => button.textContent === '疏散演练').click());
    await page.waitForSelector('#signal:not([hidden])');
    check((await text(page, '#signal')).includes('疏散演练'), 'a drill started from the page shows');
    if (screenshot) await page.screenshot({ path: screenshot });
    await page.click('#stopSignal');
    await page.waitForSelector('#signal[hidden]');
    check(true, 'the drill stopped from the page');
  } finally {
    await browser.close();
  }
}

main().then(() => process.exit(0), (error) => { console.error(error.message); process.exit(1); });
