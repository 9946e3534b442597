'use strict';
// The console page: logs in, shows today's list as the server pushes it,
// and sends the actions with the session's token.
const SIGNALS = ['疏散', '封闭', '就地避险', '解除'];
let token = '';
let role = '';
let socket = null;
let state = null;
let stateAt = 0;

const $ = (id) => document.getElementById(id);

async function call(method, path, body) {
  const headers = { 'Content-Type': 'application/json' };
  if (token) headers['X-Bell-Token'] = token;
  const response = await fetch(path, {
    method, headers, credentials: 'same-origin',
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  let data = {};
  try { data = await response.json(); } catch (e) { data = { ok: false, error: '服务器没有回答' }; }
  data.status = response.status;
  return data;
}

function showLogin(message) {
  $('console').hidden = true;
  $('login').hidden = false;
  $('who').textContent = '';
  $('loginError').textContent = message || '';
  if (socket) { socket.onclose = null; socket.close(); socket = null; }
}

function showConsole() {
  $('login').hidden = true;
  $('console').hidden = false;
  $('who').textContent = role;
  $('actions').hidden = role !== '管理';
}

function render() {
  if (!state) return;
  $('date').textContent = state.date;
  $('plan').textContent = state.plan ? '计划：' + state.plan : '';
  $('state').textContent = state.paused ? '已暂停' : state.state;
  $('note').textContent = [state.holiday, state.note].filter(Boolean).join('  ');
  const signal = state.signal && state.signal.text;
  $('signal').hidden = !signal;
  $('signal').textContent = signal || '';
  const body = $('today').tBodies[0];
  body.textContent = '';
  const words = { played: '已播', failed: '失败', missing: '文件不存在', next: '下一项', pending: '' };
  for (const item of state.items) {
    const row = body.insertRow();
    row.className = item.state;
    row.insertCell().textContent = item.time;
    row.insertCell().textContent = item.what + (item.zones ? '（' + item.zones + '）' : '');
    row.insertCell().textContent = words[item.state] || '';
  }
  const bells = $('bells');
  if (bells.childElementCount !== state.bells.length) {
    bells.textContent = '';
    state.bells.forEach((name, i) => {
      const button = document.createElement('button');
      button.textContent = name || ('铃声' + (i + 1));
      button.dataset.bell = String(i + 1);
      button.onclick = () => act('/action/bell/' + (i + 1), '', true);
      bells.appendChild(button);
    });
  }
  renderZones();
  tick();
}

// A tick box per zone of the school; a bell or a signal sounds in the zones
// ticked (every zone when all are). Ticks are kept while the zones stay the same.
function renderZones() {
  const box = $('zones');
  const names = state.zones || [];
  box.hidden = names.length === 0;
  if (box.dataset.names === names.join('|')) return;
  box.dataset.names = names.join('|');
  box.textContent = '区域：';
  for (const name of names) {
    const label = document.createElement('label');
    const tickBox = document.createElement('input');
    tickBox.type = 'checkbox';
    tickBox.checked = true;
    tickBox.value = name;
    label.append(tickBox, ' ' + name);
    box.appendChild(label);
  }
}

// undefined: every zone; [] when none is ticked.
function chosenZones() {
  const ticks = [...$('zones').querySelectorAll('input')];
  const ticked = ticks.filter((t) => t.checked).map((t) => t.value);
  return ticked.length === ticks.length ? undefined : ticked;
}

function tick() {
  if (!state || !state.next || !state.next.time) { $('next').textContent = '今天没有待播的铃声'; return; }
  const left = Math.max(0, state.next.secondsLeft - Math.floor((Date.now() - stateAt) / 1000));
  const h = Math.floor(left / 3600), m = Math.floor(left / 60) % 60, s = left % 60;
  const text = (h ? h + '小时' : '') + (h || m ? m + '分' : '') + s + '秒';
  $('next').textContent = '下一项：' + state.next.time + ' ' + state.next.what + '（还有' + text + '）';
}

function takeState(data) {
  state = data;
  stateAt = Date.now();
  render();
}

function connect() {
  const scheme = location.protocol === 'https:' ? 'wss://' : 'ws://';
  socket = new WebSocket(scheme + location.host + '/ws');
  socket.onmessage = (event) => {
    const data = JSON.parse(event.data);
    if (data.type === 'state') takeState(data);
  };
  socket.onclose = () => { socket = null; setTimeout(refresh, 3000); };
}

async function refresh() {
  const data = await call('GET', '/state');
  if (data.status === 401) { showLogin(data.error); return; }
  if (!data.ok) return;
  token = data.token; role = data.role;
  showConsole();
  takeState(data);
  if (!socket) connect();
}

async function act(path, confirmText, inZones) {
  const zones = inZones ? chosenZones() : undefined;
  if (zones && zones.length === 0) {
    $('message').textContent = '请至少选择一个区域';
    $('message').className = 'error';
    return;
  }
  if (confirmText && !window.confirm(confirmText)) return;
  const data = await call('POST', path, zones ? { zones } : undefined);
  $('message').textContent = data.ok ? data.message : data.error;
  $('message').className = data.ok ? '' : 'error';
  if (data.status === 401) showLogin(data.error);
}

function buildSignals() {
  const box = $('signals');
  for (const name of SIGNALS) {
    const real = document.createElement('button');
    real.textContent = name;
    real.className = 'danger';
    const question = '确定要发出' + name + '信号吗？这不是演练。';
    real.onclick = () => act('/action/signal/' + encodeURIComponent(name), name === '解除' ? '' : question, true);
    box.appendChild(real);
    const drill = document.createElement('button');
    drill.textContent = name + '演练';
    drill.onclick = () => act('/action/signal/' + encodeURIComponent(name + '演练'), '', true);
    box.appendChild(drill);
  }
}

window.addEventListener('DOMContentLoaded', () => {
  buildSignals();
  $('loginForm').onsubmit = async (event) => {
    event.preventDefault();
    const data = await call('POST', '/login', { role: $('role').value, password: $('password').value });
    $('password').value = '';
    if (!data.ok) { $('loginError').textContent = data.error; return; }
    token = data.token; role = data.role;
    refresh();
  };
  $('pause').onclick = () => act('/action/pause');
  $('resume').onclick = () => act('/action/resume');
  $('stopSignal').onclick = () => act('/action/stop');
  $('logout').onclick = async () => { await call('POST', '/logout'); token = ''; showLogin(''); };
  $('showLog').onclick = async () => {
    const data = await call('GET', '/log');
    $('log').textContent = data.ok ? data.log : data.error;
  };
  $('lookForm').onsubmit = async (event) => {
    event.preventDefault();
    const data = await call('GET', '/lookahead?date=' + encodeURIComponent($('lookDate').value));
    const box = $('look');
    box.textContent = '';
    if (!data.ok) { box.textContent = data.error; return; }
    const title = document.createElement('div');
    title.textContent = data.summary;
    box.appendChild(title);
    for (const item of data.items) {
      const line = document.createElement('div');
      line.textContent = item.time + '  ' + item.what;
      box.appendChild(line);
    }
  };
  setInterval(tick, 1000);
  refresh();
});
