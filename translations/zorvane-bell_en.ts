<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AboutWindow</name>
    <message>
        <source>Zorvane音乐打铃系统</source>
        <translation>Zorvane Music Bell System</translation>
    </message>
</context>
<context>
    <name>AddHoliday</name>
    <message>
        <source>增加节假日</source>
        <translation>Add a holiday</translation>
    </message>
    <message>
        <source>节假日名称：</source>
        <translation>Holiday name:</translation>
    </message>
    <message>
        <source>开始日期：</source>
        <translation>First day:</translation>
    </message>
    <message>
        <source>月</source>
        <translation>month</translation>
    </message>
    <message>
        <source>日</source>
        <translation>day</translation>
    </message>
    <message>
        <source>结束日期：</source>
        <translation>Last day:</translation>
    </message>
    <message>
        <source>节假日名称</source>
        <translation>Holiday name</translation>
    </message>
    <message>
        <source>开始日期：月</source>
        <translation>First day: month</translation>
    </message>
    <message>
        <source>开始日期：日</source>
        <translation>First day: day</translation>
    </message>
    <message>
        <source>结束日期：月</source>
        <translation>Last day: month</translation>
    </message>
    <message>
        <source>结束日期：日</source>
        <translation>Last day: day</translation>
    </message>
    <message>
        <source>确 定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取 消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>AppState</name>
    <message>
        <source>版本:%1.%2.%3</source>
        <translation>Version: %1.%2.%3</translation>
    </message>
</context>
<context>
    <name>BellApplication</name>
    <message>
        <source>该程序已经运行!</source>
        <translation>The program is already running!</translation>
    </message>
    <message>
        <source>正在导入旧版数据文件，请稍候……</source>
        <translation>Importing the old data file, please wait...</translation>
    </message>
</context>
<context>
    <name>BellScheduler</name>
    <message>
        <source>计划“%1”不存在</source>
        <translation>The plan &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>星期日</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>星期一</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>星期二</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>星期三</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>星期四</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>星期五</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>星期六</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>%1没有记录</source>
        <translation>No records on %1</translation>
    </message>
    <message>
        <source>真的要调至%1的计划吗?</source>
        <translation>Switch today to %1&apos;s plan?</translation>
    </message>
    <message>
        <source>Zorvane音乐打铃系统</source>
        <translation>Zorvane Music Bell System</translation>
    </message>
</context>
<context>
    <name>BellSetup</name>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>铃声名称</source>
        <translation>Bell name</translation>
    </message>
    <message>
        <source>音乐文件路径</source>
        <translation>Music file path</translation>
    </message>
    <message>
        <source>试听</source>
        <translation>Listen</translation>
    </message>
    <message>
        <source>浏览</source>
        <translation>&amp;Browse</translation>
    </message>
    <message>
        <source>选择其他文件</source>
        <translation>Choose another file</translation>
    </message>
    <message>
        <source>铃声%1</source>
        <translation>Bell %1</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Windows启动时自动运行。</source>
        <translation>Run when the computer starts.</translation>
    </message>
    <message>
        <source>程序启动后自动最小化。</source>
        <translation>Minimise after the program starts.</translation>
    </message>
    <message>
        <source>计划完毕后关机。（开机请在BOIS中设置）</source>
        <translation>Shut down when the plan is over. (Set power-on in the BIOS)</translation>
    </message>
    <message>
        <source>播放目录时包含子目录中的音乐</source>
        <translation>Include subfolders when playing a folder</translation>
    </message>
    <message>
        <source>顺序播放目录内的音乐</source>
        <translation>Play a folder&apos;s music in order</translation>
    </message>
    <message>
        <source>乱序播放目录内的音乐</source>
        <translation>Play a folder&apos;s music shuffled</translation>
    </message>
    <message>
        <source>禁用音量控制。(低配置电脑下建议禁用，提高稳定性)</source>
        <translation>Disable the volume control. (Recommended on slow computers, for stability)</translation>
    </message>
    <message>
        <source>设置Windows操作声为“无声”(win2000及以上版本)</source>
        <translation>Set the desktop&apos;s event sounds to silent</translation>
    </message>
    <message>
        <source>避免操作WINDOWS时出现的叮咚的声音广播出去。</source>
        <translation>Keeps the desktop&apos;s chimes off the loudspeakers.</translation>
    </message>
    <message>
        <source>设置Windows登陆为“自动登陆”(win2000及以上版本)</source>
        <translation>Log the desktop on automatically</translation>
    </message>
    <message>
        <source>能使WINDOWS自动登陆，请先在用户登陆密码框内输入当前用户的登陆密码，如果是空则留空。</source>
        <translation>Logs the desktop on automatically: first type the current user&apos;s logon password into the password box, or leave it empty if there is none.</translation>
    </message>
    <message>
        <source>当前登陆用户：</source>
        <translation>Logged-in user:</translation>
    </message>
    <message>
        <source>用户登陆密码：</source>
        <translation>User&apos;s logon password:</translation>
    </message>
    <message>
        <source>提前开机</source>
        <translation>Wake the PC</translation>
    </message>
    <message>
        <source>在下一个要打铃的日子的第一次打铃之前几分钟自动开机</source>
        <translation>Minutes before the next school day&apos;s first bell at which the PC switches itself on</translation>
    </message>
    <message>
        <source>分钟</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>不自动开机</source>
        <translation>No automatic wake</translation>
    </message>
    <message>
        <source>取消自动登录</source>
        <translation>Clear automatic logon</translation>
    </message>
    <message>
        <source>无人值守检查</source>
        <translation>Unattended check</translation>
    </message>
    <message>
        <source>检查本机无人值守时能否按时开机、登录并打铃</source>
        <translation>Checks that this PC will switch on, log on and ring on time with nobody at it</translation>
    </message>
    <message>
        <source>紧急信号设置（声音、节奏、音量、快捷键）...</source>
        <translation>Emergency signals (sounds, rhythm, level, key)...</translation>
    </message>
    <message>
        <source>网页控制台（手机或其他电脑查看和打铃）...</source>
        <translation>Web console (see and ring from a phone or another PC)...</translation>
    </message>
    <message>
        <source>区域（多个声音输出、网络音箱）...</source>
        <translation>Zones (several sound outputs, network speakers)...</translation>
    </message>
</context>
<context>
    <name>BellSetupLogic</name>
    <message>
        <source>铃声设置</source>
        <translation>Bell settings</translation>
    </message>
    <message>
        <source>选项</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>节假日设置</source>
        <translation>Holiday settings</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>本机不支持</source>
        <translation>Not supported on this PC</translation>
    </message>
    <message>
        <source>铃声名称不能留空！</source>
        <translation>A bell name cannot be empty!</translation>
    </message>
    <message>
        <source>文件%1未找到或格式不正确！</source>
        <translation>The file %1 was not found or is not in a known format!</translation>
    </message>
    <message>
        <source>文件%1的路径太长，设置文件只能保存%2字节以内的路径！</source>
        <translation>The path of the file %1 is too long: the settings file keeps paths of at most %2 bytes!</translation>
    </message>
    <message>
        <source>铃声名称“%1”超过%2个字，是否截为“%3”？</source>
        <translation>The bell name &quot;%1&quot; is longer than %2 characters. Cut it to &quot;%3&quot;?</translation>
    </message>
    <message>
        <source>警告！</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>避免操作WINDOWS时出现的叮咚的声音广播出去。</source>
        <translation>Keeps the desktop&apos;s chimes off the loudspeakers.</translation>
    </message>
    <message>
        <source>能使WINDOWS自动登陆，请先在用户登陆密码框内输入当前用户的登陆密码，如果是空则留空。</source>
        <translation>Logs the desktop on automatically: first type the current user&apos;s logon password into the password box, or leave it empty if there is none.</translation>
    </message>
    <message>
        <source>确定自动登陆的用户为：[%1]，密码为：[%2]吗？</source>
        <translation>Log on automatically as user [%1] with the password [%2]?</translation>
    </message>
    <message>
        <source>确认信息！</source>
        <translation>Please confirm!</translation>
    </message>
    <message>
        <source>自动登陆设置已完成，重启以验证自动登陆是否有效？</source>
        <translation>Automatic logon is set. Restart now to check that it works?</translation>
    </message>
    <message>
        <source>无法关闭系统操作声：本机不支持</source>
        <translation>Cannot switch off the event sounds: not supported on this computer</translation>
    </message>
    <message>
        <source>无法重新启动计算机：</source>
        <translation>Cannot restart the computer: </translation>
    </message>
    <message>
        <source>systemd-logind 拒绝了重启请求</source>
        <translation>systemd-logind refused the restart</translation>
    </message>
</context>
<context>
    <name>BellStatus</name>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Zorvane音乐打铃系统  正在运行</source>
        <translation>Zorvane Music Bell System  running</translation>
    </message>
    <message>
        <source>Zorvane音乐打铃系统  已暂停</source>
        <translation>Zorvane Music Bell System  paused</translation>
    </message>
    <message>
        <source>Zorvane音乐打铃系统  尚未启用任何计划</source>
        <translation>Zorvane Music Bell System  no plan in use yet</translation>
    </message>
    <message>
        <source>今日已无待播项目</source>
        <translation>Nothing more to play today</translation>
    </message>
    <message>
        <source>今日计划中没有项目</source>
        <translation>Nothing in today&apos;s plan</translation>
    </message>
    <message>
        <source>尚未启用任何计划</source>
        <translation>No plan in use yet</translation>
    </message>
    <message>
        <source>铃声暂停</source>
        <translation>Pause bells</translation>
    </message>
    <message>
        <source>正在运行</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>已停止</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>(临时)</source>
        <translation> (temporary)</translation>
    </message>
    <message>
        <source>(调休)</source>
        <translation> (exchanged day)</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>  今日计划：</source>
        <translation>  Today&apos;s plan: </translation>
    </message>
</context>
<context>
    <name>CalendarEditor</name>
    <message>
        <source>请输入节假日名称!</source>
        <translation>Please enter a holiday name!</translation>
    </message>
    <message>
        <source>%1年没有这一天!</source>
        <translation>The year %1 has no such day!</translation>
    </message>
    <message>
        <source>这个日期段已被设置为:%1</source>
        <translation>These days are already set as: %1</translation>
    </message>
    <message>
        <source>是否真的删除%1吗?</source>
        <translation>Really delete %1?</translation>
    </message>
    <message>
        <source>不会吧，竟然找不到这个记录！！！</source>
        <translation>This record cannot be found any more!</translation>
    </message>
    <message>
        <source>真可笑！</source>
        <translation>Strange!</translation>
    </message>
    <message>
        <source>请选择日期和星期!</source>
        <translation>Please choose a date and a weekday!</translation>
    </message>
    <message>
        <source>这一天已被设置为调休:按%1</source>
        <translation>This day is already an exchanged day: as %1</translation>
    </message>
    <message>
        <source>是否真的删除调休日%1吗?</source>
        <translation>Really delete the exchanged day %1?</translation>
    </message>
    <message>
        <source>无法导入“%1”：%2。没有导入任何内容。</source>
        <translation>Cannot import &quot;%1&quot;: %2. Nothing was imported.</translation>
    </message>
    <message>
        <source>“%1”中没有全天的节假日或调休日。</source>
        <translation>&quot;%1&quot; holds no all-day holidays or working days.</translation>
    </message>
    <message>
        <source>已导入%1项，%2项已经存在。</source>
        <translation>%1 item(s) imported, %2 already there.</translation>
    </message>
    <message>
        <source>已导入%1项。</source>
        <translation>%1 item(s) imported.</translation>
    </message>
    <message>
        <source>未注明，默认星期一</source>
        <translation>not given, Monday by default</translation>
    </message>
    <message>
        <source>未注明，沿用上次的选择</source>
        <translation>not given, as chosen last time</translation>
    </message>
    <message>
        <source>是否撤销%1导入的“%2”（%3）吗?</source>
        <translation>Undo the import of &quot;%2&quot; on %1 (%3)?</translation>
    </message>
    <message>
        <source>导入日历文件</source>
        <translation>Import a calendar file</translation>
    </message>
    <message>
        <source>iCalendar 日历文件(*.ics)|*.ics</source>
        <translation>iCalendar files (*.ics)|*.ics</translation>
    </message>
    <message>
        <source>请选择计划!</source>
        <translation>Please choose a plan!</translation>
    </message>
    <message>
        <source>没有这一天!</source>
        <translation>There is no such day!</translation>
    </message>
    <message>
        <source>是否真的删除%1按计划“%2”的时段吗?</source>
        <translation>Really delete the period %1 that rings plan &quot;%2&quot;?</translation>
    </message>
    <message>
        <source>这个日期段已被设置为:</source>
        <translation>These dates are already set for: </translation>
    </message>
</context>
<context>
    <name>CalendarFile</name>
    <message>
        <source>第 %1 行：%2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>文件是空的</source>
        <translation>The file is empty</translation>
    </message>
    <message>
        <source>第 %1 行：读取超过 %2 秒，已停止</source>
        <translation>Line %1: reading took more than %2 seconds and was stopped</translation>
    </message>
    <message>
        <source>第 %1 行：含有二进制内容，不是文本文件</source>
        <translation>Line %1: binary content, not a text file</translation>
    </message>
    <message>
        <source>第 %1 行：不是 UTF-8 文字</source>
        <translation>Line %1: not UTF-8 text</translation>
    </message>
    <message>
        <source>第 %1 行的 BEGIN:%2 没有结束（END:%2），文件不完整，可能被截断</source>
        <translation>BEGIN:%2 on line %1 has no END:%2; the file is incomplete, perhaps cut off</translation>
    </message>
    <message>
        <source>第 %1 行：不是 iCalendar 日历文件（应以 BEGIN:VCALENDAR 开始，这里是“%2”）</source>
        <translation>Line %1: not an iCalendar file (it should begin with BEGIN:VCALENDAR, here it is &quot;%2&quot;)</translation>
    </message>
    <message>
        <source>第 %1 行：BEGIN:%2 在日历之外</source>
        <translation>Line %1: BEGIN:%2 outside the calendar</translation>
    </message>
    <message>
        <source>第 %1 行：事件超过 %2 个，不像是一份校历</source>
        <translation>Line %1: more than %2 events, not like a school calendar</translation>
    </message>
    <message>
        <source>第 %1 行：多余的 END:%2</source>
        <translation>Line %1: END:%2 without its BEGIN</translation>
    </message>
    <message>
        <source>第 %1 行：END:%2 与第 %3 行的 BEGIN:%4 不配对</source>
        <translation>Line %1: END:%2 does not match BEGIN:%4 on line %3</translation>
    </message>
    <message>
        <source>第 %1 行“%2”：%3</source>
        <translation>Line %1 &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>没有开始日期</source>
        <translation>no start date</translation>
    </message>
    <message>
        <source>日期无效</source>
        <translation>invalid date</translation>
    </message>
    <message>
        <source>结束日期无效</source>
        <translation>invalid end date</translation>
    </message>
    <message>
        <source>结束早于开始</source>
        <translation>ends before it starts</translation>
    </message>
    <message>
        <source>时长无效</source>
        <translation>invalid duration</translation>
    </message>
    <message>
        <source>长于一年</source>
        <translation>longer than a year</translation>
    </message>
    <message>
        <source>长于一年（%1 天）</source>
        <translation>longer than a year (%1 days)</translation>
    </message>
    <message>
        <source>第 %1 行：调休上班的日子超过 %2 天，不像是一份校历</source>
        <translation>Line %1: more than %2 exchanged working days, not like a school calendar</translation>
    </message>
    <message>
        <source>既标为上班又标为休息</source>
        <translation>marked both as a working day and as a day off</translation>
    </message>
    <message>
        <source>落在节假日“%1”（%2，第 %3 行）之内</source>
        <translation>falls within the holiday &quot;%1&quot; (%2, line %3)</translation>
    </message>
    <message>
        <source>含有调休上班日（第 %1 行）</source>
        <translation>contains an exchanged working day (line %1)</translation>
    </message>
    <message>
        <source>跳过 %1 行无法识别的内容</source>
        <translation>%1 line(s) not understood were skipped</translation>
    </message>
    <message>
        <source>文件太大（%1 KB，最多 %2 KB）</source>
        <translation>The file is too large (%1 KB, at most %2 KB)</translation>
    </message>
    <message>
        <source>文件太大（最多 %1 KB）</source>
        <translation>The file is too large (at most %1 KB)</translation>
    </message>
</context>
<context>
    <name>CalendarImportDialog</name>
    <message>
        <source>按%1</source>
        <translation>As %1</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>跳过 %1 个日期不合理的事件：</source>
        <translation>%1 event(s) with impossible dates skipped: </translation>
    </message>
    <message>
        <source>另有%1个带时刻或重复的事件未导入。</source>
        <translation>%1 more event(s) with a time of day or repeating were not imported.</translation>
    </message>
    <message>
        <source>导入日历文件</source>
        <translation>Import a calendar file</translation>
    </message>
    <message>
        <source>将导入的项目</source>
        <translation>Items to import</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Dates</translation>
    </message>
    <message>
        <source>打铃</source>
        <translation>Bells</translation>
    </message>
    <message>
        <source>说明</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>调休上班</source>
        <translation>Working day</translation>
    </message>
    <message>
        <source>节假日</source>
        <translation>Holiday</translation>
    </message>
    <message>
        <source>第 %1 行的打铃计划</source>
        <translation>Bell plan of line %1</translation>
    </message>
    <message>
        <source>星期取自%1</source>
        <translation>Weekday from the %1</translation>
    </message>
    <message>
        <source>星期%1</source>
        <translation>Weekday %1</translation>
    </message>
    <message>
        <source>不打铃</source>
        <translation>No bells</translation>
    </message>
    <message>
        <source>第 %1 行  </source>
        <translation>Line %1  </translation>
    </message>
    <message>
        <source>将导入下列勾选的项目（红色的行有冲突，请逐行确认）：</source>
        <translation>The ticked items below will be imported (red rows conflict: please decide each):</translation>
    </message>
    <message>
        <source>导 入</source>
        <translation>&amp;Import</translation>
    </message>
    <message>
        <source>取 消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>yyyy年M月d日</source>
        <translation>MMMM d, yyyy</translation>
    </message>
    <message>
        <source>M月d日</source>
        <translation>MMMM d</translation>
    </message>
    <message>
        <source>%1 - %2（%3天）</source>
        <translation>%1 - %2 (%3 days)</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>title</translation>
    </message>
    <message>
        <source>冲突：%1，请选择</source>
        <translation>Conflict: %1, please choose</translation>
    </message>
</context>
<context>
    <name>CalendarPage</name>
    <message>
        <source>节假日名称</source>
        <translation>Holiday name</translation>
    </message>
    <message>
        <source>年份</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>开始日期</source>
        <translation>First day</translation>
    </message>
    <message>
        <source>结束日期</source>
        <translation>Last day</translation>
    </message>
    <message>
        <source>调休日期</source>
        <translation>Exchanged day</translation>
    </message>
    <message>
        <source>星期</source>
        <translation>Weekday</translation>
    </message>
    <message>
        <source>打铃计划</source>
        <translation>Bell plan</translation>
    </message>
    <message>
        <source>某一年的节假日（春节、清明、端午、中秋等）</source>
        <translation>Holidays of one year (Spring Festival, Qingming, Dragon Boat, Mid-Autumn...)</translation>
    </message>
    <message>
        <source>增  加</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>删  除</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>调休工作日（按所选星期的计划打铃）</source>
        <translation>Exchanged working days (ring the plan of the weekday chosen)</translation>
    </message>
    <message>
        <source>导入...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>%1年%2</source>
        <translation>%2 %1</translation>
    </message>
    <message>
        <source>yyyy年M月d日</source>
        <translation>MMMM d, yyyy</translation>
    </message>
    <message>
        <source>按</source>
        <translation>by</translation>
    </message>
    <message>
        <source>导入日期</source>
        <translation>Imported on</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>导入的内容</source>
        <translation>What it added</translation>
    </message>
    <message>
        <source>导入记录</source>
        <translation>Imports</translation>
    </message>
    <message>
        <source>撤销导入</source>
        <translation>Undo import</translation>
    </message>
    <message>
        <source>正在读取“%1”……</source>
        <translation>Reading &quot;%1&quot;...</translation>
    </message>
    <message>
        <source>日期段</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>按日期的作息计划（其他日子按当前计划打铃）</source>
        <translation>Plans by date (other days ring the current plan)</translation>
    </message>
    <message>
        <source>订阅...</source>
        <translation>Subscribe...</translation>
    </message>
</context>
<context>
    <name>CalendarSubscription</name>
    <message>
        <source>订阅的校历有变化，涉及今后 %1 天内的日子：
新增：%2
删除：%3</source>
        <translation>The subscribed calendar changed days within the next %1 days:
Added: %2
Removed: %3</translation>
    </message>
</context>
<context>
    <name>CalendarSubscriptionSettings</name>
    <message>
        <source>每小时</source>
        <translation>Every hour</translation>
    </message>
    <message>
        <source>每 6 小时</source>
        <translation>Every 6 hours</translation>
    </message>
    <message>
        <source>每天</source>
        <translation>Every day</translation>
    </message>
    <message>
        <source>每周</source>
        <translation>Every week</translation>
    </message>
    <message>
        <source>每 %1 小时</source>
        <translation>Every %1 hours</translation>
    </message>
</context>
<context>
    <name>ColsewWindow</name>
    <message>
        <source>关闭计算机</source>
        <translation>Shut down the computer</translation>
    </message>
    <message>
        <source>    系统即将关机.请保存所有正在运行的工作,然后关闭.未保存的改动可能导致此次关机的失败.此次关机由 Tinkelar 发起.</source>
        <translation>    The system is about to shut down. Please save all work in progress and close it. Unsaved changes may make this shutdown fail. This shutdown was started by Tinkelar.</translation>
    </message>
    <message>
        <source>离关机还有 : </source>
        <translation>Shutting down in: </translation>
    </message>
    <message>
        <source>消息</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>今天计划已经执行完毕,要求关机.</source>
        <translation>Today&apos;s plan is done; shutting down.</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>ControlPanel</name>
    <message>
        <source>紧急</source>
        <translation>&amp;Emergency</translation>
    </message>
    <message>
        <source>紧急信号与演练</source>
        <translation>Emergency signals and drills</translation>
    </message>
    <message>
        <source>手动控制</source>
        <translation>Manual control</translation>
    </message>
    <message>
        <source>铃声%1可在计划中播放</source>
        <translation>Bell %1 may ring in the plan</translation>
    </message>
    <message>
        <source>勾选允许刻铃声在计划中播放。</source>
        <translation>Tick to let this bell ring in the plan.</translation>
    </message>
    <message>
        <source>文件播放</source>
        <translation>Play &amp;file</translation>
    </message>
    <message>
        <source>停止播放</source>
        <translation>S&amp;top</translation>
    </message>
    <message>
        <source>系统管理</source>
        <translation>Management</translation>
    </message>
    <message>
        <source>铃声暂停</source>
        <translation>Pa&amp;use</translation>
    </message>
    <message>
        <source>临时调用</source>
        <translation>&amp;Weekday...</translation>
    </message>
    <message>
        <source>计划管理</source>
        <translation>&amp;Plans</translation>
    </message>
    <message>
        <source>铃声设置</source>
        <translation>&amp;Bells</translation>
    </message>
    <message>
        <source>选项</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>节假设置</source>
        <translation>&amp;Holidays</translation>
    </message>
    <message>
        <source>主音量</source>
        <translation>Master volume</translation>
    </message>
    <message>
        <source>锁定</source>
        <translation>&amp;Lock</translation>
    </message>
    <message>
        <source>锁定系统主音量</source>
        <translation>Lock the master volume</translation>
    </message>
    <message>
        <source>%1可在计划中播放</source>
        <translation>%1 may ring in the plan</translation>
    </message>
</context>
<context>
    <name>Database</name>
    <message>
        <source>数据文件“%1”无法使用，所做的更改没有保存。</source>
        <translation>The data file &quot;%1&quot; cannot be used: the changes were not saved.</translation>
    </message>
    <message>
        <source>数据文件“%1”正被其他程序使用，所做的更改没有保存。</source>
        <translation>The data file &quot;%1&quot; is in use by another program: the changes were not saved.</translation>
    </message>
    <message>
        <source>无法保存到数据文件“%1”：%2</source>
        <translation>Cannot save to the data file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>它由其他工具创建，没有校历数据表</source>
        <translation>it was made by another tool and has no school calendar tables</translation>
    </message>
    <message>
        <source>它由其他工具创建，没有作息时段数据表</source>
        <translation>it was made by another tool and has no table of plan periods</translation>
    </message>
</context>
<context>
    <name>DatabaseFile</name>
    <message>
        <source>无法打开数据文件“%1”：%2。
该文件没有被改动，程序将在没有计划的情况下继续运行。</source>
        <translation>Cannot open the data file &quot;%1&quot;: %2.
The file was not changed; the program goes on without plans.</translation>
    </message>
    <message>
        <source>无法创建数据文件“%1”：%2。
程序将在没有计划的情况下继续运行。</source>
        <translation>Cannot create the data file &quot;%1&quot;: %2.
The program goes on without plans.</translation>
    </message>
    <message>
        <source>数据文件“%1”正被其他程序使用，暂时无法读取。
程序每隔几秒会自动重试，读取成功后即按计划打铃；该文件不会被改动。</source>
        <translation>The data file &quot;%1&quot; is in use by another program and cannot be read for now.
The program tries again every few seconds and rings as planned once it can read it; the file is not changed.</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>它不是本程序能使用的数据库（可能是 Access 等其他格式的文件）</source>
        <translation>it is not a database this program can use (perhaps an Access file or another format)</translation>
    </message>
    <message>
        <source>文件已损坏</source>
        <translation>the file is damaged</translation>
    </message>
    <message>
        <source>其中没有本程序所需的计划、记录和节假日数据表</source>
        <translation>it has no tables of plans, records and holidays</translation>
    </message>
    <message>
        <source>它由更新版本的本程序创建</source>
        <translation>it was made by a newer version of this program</translation>
    </message>
    <message>
        <source>无法读取该文件</source>
        <translation>the file cannot be read</translation>
    </message>
    <message>
        <source>它正被其他程序使用</source>
        <translation>it is in use by another program</translation>
    </message>
    <message>
        <source>无法把新文件改名为 data.dat</source>
        <translation>cannot rename the new file to data.dat</translation>
    </message>
</context>
<context>
    <name>DatedHoliday</name>
    <message>
        <source>%1年%2</source>
        <translation>%2 %1</translation>
    </message>
    <message>
        <source>%1年%2 - %3</source>
        <translation>%2 %1 - %3</translation>
    </message>
</context>
<context>
    <name>DatedHolidayDialog</name>
    <message>
        <source>增加节假日</source>
        <translation>Add a holiday</translation>
    </message>
    <message>
        <source>年</source>
        <translation> </translation>
    </message>
    <message>
        <source>节假日名称</source>
        <translation>Holiday name</translation>
    </message>
    <message>
        <source>年份</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>开始月份</source>
        <translation>First month</translation>
    </message>
    <message>
        <source>开始日</source>
        <translation>First day</translation>
    </message>
    <message>
        <source>结束月份</source>
        <translation>Last month</translation>
    </message>
    <message>
        <source>结束日</source>
        <translation>Last day</translation>
    </message>
    <message>
        <source>确 定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取 消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>节假日名称：</source>
        <translation>Holiday name:</translation>
    </message>
    <message>
        <source>年份：</source>
        <translation>Year:</translation>
    </message>
    <message>
        <source>开始日期：</source>
        <translation>First day:</translation>
    </message>
    <message>
        <source>月</source>
        <translation>month</translation>
    </message>
    <message>
        <source>日</source>
        <translation>day</translation>
    </message>
    <message>
        <source>结束日期：</source>
        <translation>Last day:</translation>
    </message>
</context>
<context>
    <name>DayPreview</name>
    <message>
        <source>%1  %2  不打铃</source>
        <translation>%1  %2  no bells</translation>
    </message>
    <message>
        <source>%1  %2  %3项</source>
        <translation>%1  %2  %3 item(s)</translation>
    </message>
</context>
<context>
    <name>DayRun</name>
    <message>
        <source>按%1的计划</source>
        <translation>Plan of %1</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>每年的节假日：%1</source>
        <translation>Holiday every year: %1</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>调休上班，按%1的计划</source>
        <translation>Exchanged working day, %1&apos;s plan</translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>导入</source>
        <translation>imported</translation>
    </message>
    <message>
        <source>订阅：%1</source>
        <translation>subscribed: %1</translation>
    </message>
</context>
<context>
    <name>DesktopEventSounds</name>
    <message>
        <source>本机的桌面（%1）不是本系统认识的桌面（GNOME、Cinnamon、MATE、Xfce、KDE Plasma），无法关闭它的操作声，请在桌面的声音设置里关闭。</source>
        <translation>This PC&apos;s desktop (%1) is not one the program knows (GNOME, Cinnamon, MATE, Xfce, KDE Plasma): switch its event sounds off in the desktop&apos;s sound settings.</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>找不到程序 %1</source>
        <translation>Cannot find the program %1</translation>
    </message>
    <message>
        <source>%1 没有回答</source>
        <translation>%1 did not answer</translation>
    </message>
    <message>
        <source>%1 失败（退出码 %2）</source>
        <translation>%1 failed (exit code %2)</translation>
    </message>
    <message>
        <source>设置没有生效（桌面的设置服务无法连接？）</source>
        <translation>The setting did not take effect (is the desktop&apos;s settings service unreachable?)</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>未知桌面</source>
        <translation>unknown desktop</translation>
    </message>
    <message>
        <source>无法读取 %1：%2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>无法创建 %1 的文件夹</source>
        <translation>Cannot create the folder of %1</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>已关闭桌面（%1）的系统操作声</source>
        <translation>The event sounds of the desktop (%1) are switched off</translation>
    </message>
    <message>
        <source>无法关闭桌面（%1）的系统操作声：%2</source>
        <translation>Cannot switch off the event sounds of the desktop (%1): %2</translation>
    </message>
</context>
<context>
    <name>EmergencyControls</name>
    <message>
        <source>紧急信号...</source>
        <translation>Emergency signal...</translation>
    </message>
    <message>
        <source>Zorvane音乐打铃系统  </source>
        <translation>Zorvane Music Bell System  </translation>
    </message>
</context>
<context>
    <name>EmergencyPattern</name>
    <message>
        <source>疏散</source>
        <translation>Evacuation</translation>
    </message>
    <message>
        <source>封闭</source>
        <translation>Lockdown</translation>
    </message>
    <message>
        <source>就地避险</source>
        <translation>Shelter in place</translation>
    </message>
    <message>
        <source>解除</source>
        <translation>All clear</translation>
    </message>
</context>
<context>
    <name>EmergencySettingsDialog</name>
    <message>
        <source>紧急信号设置</source>
        <translation>Emergency signal settings</translation>
    </message>
    <message>
        <source>信号</source>
        <translation>Signal</translation>
    </message>
    <message>
        <source>声音文件（空：默认信号音）</source>
        <translation>Sound file (empty: the program&apos;s tone)</translation>
    </message>
    <message>
        <source>响（秒）</source>
        <translation>On (s)</translation>
    </message>
    <message>
        <source>停（秒）</source>
        <translation>Off (s)</translation>
    </message>
    <message>
        <source>%1信号的声音文件</source>
        <translation>Sound file of the %1 signal</translation>
    </message>
    <message>
        <source>浏览...</source>
        <translation>&amp;Browse...</translation>
    </message>
    <message>
        <source>浏览%1信号的声音文件</source>
        <translation>Browse for the sound file of the %1 signal</translation>
    </message>
    <message>
        <source>%1信号响的秒数</source>
        <translation>Seconds the %1 signal sounds</translation>
    </message>
    <message>
        <source>%1信号停的秒数</source>
        <translation>Seconds the %1 signal pauses</translation>
    </message>
    <message>
        <source>信号最低主音量</source>
        <translation>Lowest master volume of the signals</translation>
    </message>
    <message>
        <source>信号最低主音量：</source>
        <translation>Lowest master volume of the signals:</translation>
    </message>
    <message>
        <source>打开紧急信号窗口的快捷键</source>
        <translation>Key combination that opens the signal window</translation>
    </message>
    <message>
        <source>打开紧急信号窗口的快捷键：</source>
        <translation>Key combination that opens the signal window:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>选择信号声音</source>
        <translation>Choose a signal sound</translation>
    </message>
    <message>
        <source>声音文件 (*.wav *.mp3 *.wma *.ogg *.flac *.mid);;所有文件 (*)</source>
        <translation>Sound files (*.wav *.mp3 *.wma *.ogg *.flac *.mid);;All files (*)</translation>
    </message>
</context>
<context>
    <name>EmergencySignal</name>
    <message>
        <source>%1演练</source>
        <translation>%1 drill</translation>
    </message>
    <message>
        <source>控制面板</source>
        <translation>control panel</translation>
    </message>
    <message>
        <source>托盘</source>
        <translation>tray</translation>
    </message>
    <message>
        <source>快捷键</source>
        <translation>key combination</translation>
    </message>
    <message>
        <source>网页：%1</source>
        <translation>web: %1</translation>
    </message>
    <message>
        <source>接口：%1</source>
        <translation>API: %1</translation>
    </message>
    <message>
        <source>确定要发出%1信号吗？这不是演练。</source>
        <translation>Sound the signal &quot;%1&quot;? This is not a drill.</translation>
    </message>
    <message>
        <source>演练信号：%1  %2 起  来源：%3</source>
        <translation>Drill signal: %1  since %2  from %3</translation>
    </message>
    <message>
        <source>紧急信号：%1  %2 起  来源：%3</source>
        <translation>Emergency signal: %1  since %2  from %3</translation>
    </message>
    <message>
        <source>Zorvane音乐打铃系统</source>
        <translation>Zorvane Music Bell System</translation>
    </message>
    <message>
        <source>  区域：%1</source>
        <translation>  Zones: %1</translation>
    </message>
</context>
<context>
    <name>EmergencyWindow</name>
    <message>
        <source>紧急信号</source>
        <translation>Emergency signals</translation>
    </message>
    <message>
        <source>停止信号</source>
        <translation>&amp;Stop the signal</translation>
    </message>
    <message>
        <source>信号设置...</source>
        <translation>Signal se&amp;ttings...</translation>
    </message>
    <message>
        <source>没有信号</source>
        <translation>No signal sounding</translation>
    </message>
    <message>
        <source>区域：</source>
        <translation>Zones:</translation>
    </message>
</context>
<context>
    <name>ErrorWindow</name>
    <message>
        <source>系统日志</source>
        <translation>System log</translation>
    </message>
</context>
<context>
    <name>ExchangedDay</name>
    <message>
        <source>星期天</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>星期一</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>星期二</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>星期三</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>星期四</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>星期五</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>星期六</source>
        <translation>Saturday</translation>
    </message>
</context>
<context>
    <name>ExchangedDayDialog</name>
    <message>
        <source>增加调休日</source>
        <translation>Add an exchanged day</translation>
    </message>
    <message>
        <source>yyyy年M月d日</source>
        <translation>MMMM d, yyyy</translation>
    </message>
    <message>
        <source>调休日期</source>
        <translation>Exchanged day</translation>
    </message>
    <message>
        <source>打铃计划</source>
        <translation>Bell plan</translation>
    </message>
    <message>
        <source>按%1</source>
        <translation>As %1</translation>
    </message>
    <message>
        <source>确 定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取 消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>调休日期：</source>
        <translation>Exchanged day:</translation>
    </message>
    <message>
        <source>打铃计划：</source>
        <translation>Bell plan:</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>Zorvane音乐打铃系统</source>
        <translation>Zorvane Music Bell System</translation>
    </message>
    <message>
        <source>&lt;&lt;控制面板&lt;&lt;</source>
        <translation>&lt;&lt;Control panel&lt;&lt;</translation>
    </message>
    <message>
        <source>&gt;&gt;控制面板&gt;&gt;</source>
        <translation>&gt;&gt;Control panel&gt;&gt;</translation>
    </message>
    <message>
        <source>星期一</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>星期二</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>星期三</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>星期四</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>星期五</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>星期六</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>星期日</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>系统信息</source>
        <translation>System information</translation>
    </message>
    <message>
        <source>当前时间</source>
        <translation>Current time</translation>
    </message>
    <message>
        <source>播音计划：</source>
        <translation>Plan:</translation>
    </message>
    <message>
        <source>铃声状态：</source>
        <translation>Bells:</translation>
    </message>
    <message>
        <source>今日播出列表</source>
        <translation>Today&apos;s list</translation>
    </message>
    <message>
        <source>其他日期...</source>
        <translation>Other dates...</translation>
    </message>
    <message>
        <source>查看其他日期将播出的内容</source>
        <translation>See what plays on other dates</translation>
    </message>
    <message>
        <source>Zorvane软件</source>
        <translation>Zorvane Soft</translation>
    </message>
    <message>
        <source>关于本软件……</source>
        <translation>About this program...</translation>
    </message>
    <message>
        <source>音乐文件(所有类型)|*.wav;*.mp3;*.asf;*.wma;*.mid;*.midi;*.wax;*.m3u|音频文件(*.wav;*.mp3)|*.wav;*.mp3|MID文件(*.midi)|*.mid;*.midi|Windows Media文件(*.wma;*.asf)|*.wma;*.asf|播放列表文件(*.m3u;*.wax)|*.m3u;*.wax</source>
        <translation>Music files (all types)|*.wav;*.mp3;*.asf;*.wma;*.mid;*.midi;*.wax;*.m3u|Audio files (*.wav;*.mp3)|*.wav;*.mp3|MIDI files (*.midi)|*.mid;*.midi|Windows Media files (*.wma;*.asf)|*.wma;*.asf|Playlists (*.m3u;*.wax)|*.m3u;*.wax</translation>
    </message>
</context>
<context>
    <name>Holiday</name>
    <message>
        <source>M月d日</source>
        <translation>d MMM</translation>
    </message>
</context>
<context>
    <name>HolidayList</name>
    <message>
        <source>^No|^    节假日名称    |^  开始日期  |^  结束日期  |         </source>
        <translation>^No|^      Holiday      |^  First day  |^  Last day  |         </translation>
    </message>
    <message>
        <source>请输入节假日名称!</source>
        <translation>Please enter a holiday name!</translation>
    </message>
    <message>
        <source>开始日期后于结束日期!</source>
        <translation>The first day is after the last day!</translation>
    </message>
    <message>
        <source>这个日期段已被设置为:%1</source>
        <translation>These days are already set as: %1</translation>
    </message>
    <message>
        <source>是否真的删除%1吗?</source>
        <translation>Really delete %1?</translation>
    </message>
    <message>
        <source>不会吧，竟然找不到这个记录！！！</source>
        <translation>This record cannot be found any more!</translation>
    </message>
    <message>
        <source>真可笑！</source>
        <translation>Strange!</translation>
    </message>
</context>
<context>
    <name>HolidayPage</name>
    <message>
        <source>节假日期间的铃声将自动被屏蔽。</source>
        <translation>No bells ring during holidays.</translation>
    </message>
    <message>
        <source>增  加</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>删  除</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>每年的节假日</source>
        <translation>Every year&apos;s holidays</translation>
    </message>
    <message>
        <source>校历：某年节假日与调休</source>
        <translation>School calendar: one year&apos;s holidays and exchanged days</translation>
    </message>
    <message>
        <source>绿：上课日  红：节假日  橙：调休上班  ●：今天</source>
        <translation>green: school day  red: holiday  orange: exchanged working day  ●: today</translation>
    </message>
    <message>
        <source>全年一览</source>
        <translation>The year at a glance</translation>
    </message>
</context>
<context>
    <name>InpuWindow</name>
    <message>
        <source>指定文件...</source>
        <translation>Choose a file...</translation>
    </message>
    <message>
        <source>指定目录...</source>
        <translation>Choose a folder...</translation>
    </message>
    <message>
        <source>正在输入的记录尚未保存，确定要放弃吗？</source>
        <translation>The record being entered has not been saved. Discard it?</translation>
    </message>
    <message>
        <source>播放时间:</source>
        <translation>Start time:</translation>
    </message>
    <message>
        <source>需定时停止</source>
        <translation>&amp;Stop at a time</translation>
    </message>
    <message>
        <source>选择是否需要停止时间</source>
        <translation>Whether the record has a stop time</translation>
    </message>
    <message>
        <source>停止时间:</source>
        <translation>Stop time:</translation>
    </message>
    <message>
        <source>播放音乐:</source>
        <translation>Play:</translation>
    </message>
    <message>
        <source>铃声</source>
        <translation>Bell</translation>
    </message>
    <message>
        <source>试听</source>
        <translation>Listen</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>S&amp;top</translation>
    </message>
    <message>
        <source>铃声音量:</source>
        <translation>Volume:</translation>
    </message>
    <message>
        <source>高(100%)</source>
        <translation>High (100%)</translation>
    </message>
    <message>
        <source>中(80%)</source>
        <translation>Mid (80%)</translation>
    </message>
    <message>
        <source>低(60%)</source>
        <translation>Low (60%)</translation>
    </message>
    <message>
        <source>自定义:        %</source>
        <translation>Custom:        %</translation>
    </message>
    <message>
        <source>自定义:</source>
        <translation>Custom:</translation>
    </message>
    <message>
        <source>播放日期:</source>
        <translation>Play on:</translation>
    </message>
    <message>
        <source>星期：</source>
        <translation>Day:</translation>
    </message>
    <message>
        <source>状态：</source>
        <translation>On:</translation>
    </message>
    <message>
        <source>一</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>二</source>
        <translation>Tu</translation>
    </message>
    <message>
        <source>三</source>
        <translation>We</translation>
    </message>
    <message>
        <source>四</source>
        <translation>Th</translation>
    </message>
    <message>
        <source>五</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>六</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>日</source>
        <translation>Su</translation>
    </message>
    <message>
        <source>播放时间：</source>
        <translation>Start time: </translation>
    </message>
    <message>
        <source>停止时间：</source>
        <translation>Stop time: </translation>
    </message>
    <message>
        <source>时</source>
        <translation>hour</translation>
    </message>
    <message>
        <source>分</source>
        <translation>minute</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>second</translation>
    </message>
    <message>
        <source>增减</source>
        <translation>up and down</translation>
    </message>
    <message>
        <source>播放音乐</source>
        <translation>Music to play</translation>
    </message>
    <message>
        <source>自定义音量</source>
        <translation>Custom volume</translation>
    </message>
    <message>
        <source>自定义音量增减</source>
        <translation>Custom volume up and down</translation>
    </message>
    <message>
        <source>星期一</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>星期二</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>星期三</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>星期四</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>星期五</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>星期六</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>星期日</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>已增记录</source>
        <translation>Records added</translation>
    </message>
    <message>
        <source>新增记录</source>
        <translation>New record</translation>
    </message>
    <message>
        <source>已增0条记录。</source>
        <translation>0 records added.</translation>
    </message>
    <message>
        <source>加入</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>编辑记录</source>
        <translation>Edit record</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>选择目录...</source>
        <translation>Choose a folder...</translation>
    </message>
    <message>
        <source>已增%1条记录。</source>
        <translation>%1 records added.</translation>
    </message>
    <message>
        <source>区域：</source>
        <translation>Zones:</translation>
    </message>
    <message>
        <source>音乐文件(所有可播音乐类型)|*.wav;*.mp3;*.asf;*.wma;*.mid;*.midi;*.wax;*.m3u|音频文件(*.wav;*.mp3)|*.wav;*.mp3|MID文件(*.mid;*.midi)|*.mid;*.midi|Windows Media文件(*.wma;*.asf)|*.wma;*.asf|播放列表文件(*.m3u;*.wax)|*.m3u;*.wax|可执行文件(*.exe;*.com;*.bat)|*.exe;*.com;*.bat</source>
        <translation>Music files (all playable types)|*.wav;*.mp3;*.asf;*.wma;*.mid;*.midi;*.wax;*.m3u|Audio files (*.wav;*.mp3)|*.wav;*.mp3|MIDI files (*.mid;*.midi)|*.mid;*.midi|Windows Media files (*.wma;*.asf)|*.wma;*.asf|Playlists (*.m3u;*.wax)|*.m3u;*.wax|Programs (*.exe;*.com;*.bat)|*.exe;*.com;*.bat</translation>
    </message>
    <message>
        <source>音乐文件(所有可播音乐类型)|*.wav;*.mp3;*.asf;*.wma;*.mid;*.midi|音频文件(*.wav;*.mp3)|*.wav;*.mp3|MID文件(*.mid;*.midi)|*.mid;*.midi|Windows Media文件(*.wma;*.asf)|*.wma;*.asf|播放列表文件(*.m3u;*.wax)|*.m3u;*.wax</source>
        <translation>Music files (all playable types)|*.wav;*.mp3;*.asf;*.wma;*.mid;*.midi|Audio files (*.wav;*.mp3)|*.wav;*.mp3|MIDI files (*.mid;*.midi)|*.mid;*.midi|Windows Media files (*.wma;*.asf)|*.wma;*.asf|Playlists (*.m3u;*.wax)|*.m3u;*.wax</translation>
    </message>
</context>
<context>
    <name>LinuxSystemIntegration</name>
    <message>
        <source>%1 没有设置自动登录</source>
        <translation>%1 has no automatic logon set</translation>
    </message>
    <message>
        <source>%1 自动登录的是用户 %2</source>
        <translation>%1 logs on user %2 automatically</translation>
    </message>
    <message>
        <source>找不到正在使用的显示管理器（display-manager.service），无法设置自动登录</source>
        <translation>No running display manager was found (display-manager.service): automatic logon cannot be set</translation>
    </message>
    <message>
        <source>不支持正在使用的显示管理器 %1（支持 GDM、LightDM、SDDM）</source>
        <translation>The running display manager %1 is not supported (GDM, LightDM and SDDM are)</translation>
    </message>
    <message>
        <source>没有得到管理员的授权（密码错误或已取消）</source>
        <translation>No administrator&apos;s authorisation (wrong password, or cancelled)</translation>
    </message>
    <message>
        <source>无法设置自动登录：%1</source>
        <translation>Cannot set the automatic logon: %1</translation>
    </message>
    <message>
        <source>无法获取当前登陆用户名！！</source>
        <translation>Cannot read the name of the user logged on!!</translation>
    </message>
    <message>
        <source>不能让 root 自动登录，请用学校的普通用户登录后再设置</source>
        <translation>root may not log on automatically; log on as the school&apos;s ordinary user and set it again</translation>
    </message>
    <message>
        <source>不支持正在使用的显示管理器 %1</source>
        <translation>The display manager in use, %1, is not supported</translation>
    </message>
    <message>
        <source>AccountsService 没有回答（%1）</source>
        <translation>AccountsService did not answer (%1)</translation>
    </message>
    <message>
        <source>已设置用户 %1 自动登录（GDM）</source>
        <translation>User %1 now logs on automatically (GDM)</translation>
    </message>
    <message>
        <source>已取消自动登录（GDM）</source>
        <translation>Automatic logon switched off (GDM)</translation>
    </message>
    <message>
        <source>AccountsService 拒绝了请求（%1）</source>
        <translation>AccountsService refused the request (%1)</translation>
    </message>
    <message>
        <source>找不到辅助程序</source>
        <translation>Cannot find the helper program</translation>
    </message>
    <message>
        <source>已设置自动登录：%1</source>
        <translation>Automatic logon set: %1</translation>
    </message>
    <message>
        <source>已取消自动登录：%1</source>
        <translation>Automatic logon switched off: %1</translation>
    </message>
    <message>
        <source>辅助程序失败</source>
        <translation>The helper program failed</translation>
    </message>
    <message>
        <source>无法启动 %1（请安装 pkexec）</source>
        <translation>Cannot start %1 (please install pkexec)</translation>
    </message>
    <message>
        <source>GDM 没有设置自动登录</source>
        <translation>GDM has no automatic logon set</translation>
    </message>
</context>
<context>
    <name>LogindPowerControl</name>
    <message>
        <source>无法连接系统总线（%1）</source>
        <translation>cannot reach the system bus (%1)</translation>
    </message>
    <message>
        <source>systemd-logind 没有回答（%1: %2）</source>
        <translation>systemd-logind did not answer (%1: %2)</translation>
    </message>
    <message>
        <source>系统要求输入管理员密码（polkit），无人值守时无法完成</source>
        <translation>the system asks for an administrator&apos;s password (polkit), which nobody can type while the PC runs unattended</translation>
    </message>
    <message>
        <source>系统不允许本用户执行此操作（polkit）</source>
        <translation>the system does not allow this user to do it (polkit)</translation>
    </message>
    <message>
        <source>本机不支持此操作</source>
        <translation>this computer does not support it</translation>
    </message>
    <message>
        <source>systemd-logind 的回答无法识别（%1）</source>
        <translation>systemd-logind gave an answer not understood (%1)</translation>
    </message>
</context>
<context>
    <name>LookAheadDialog</name>
    <message>
        <source>查看其他日期的播出列表</source>
        <translation>Bells of another day</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>播出列表</source>
        <translation>Bells of the day</translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>播放内容</source>
        <translation>Plays</translation>
    </message>
    <message>
        <source>停止时间</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>明日</source>
        <translation>&amp;Tomorrow</translation>
    </message>
    <message>
        <source>下周一</source>
        <translation>Next &amp;Monday</translation>
    </message>
    <message>
        <source>日期：</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>转到决定这一天的设置</source>
        <translation>Go to the setting that decides this day</translation>
    </message>
    <message>
        <source>区域</source>
        <translation>Zones</translation>
    </message>
</context>
<context>
    <name>MasterVolumeControl</name>
    <message>
        <source>已禁用</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>锁定系统主音量</source>
        <translation>Lock the master volume</translation>
    </message>
    <message>
        <source>系统主音量已锁定</source>
        <translation>The master volume is locked</translation>
    </message>
</context>
<context>
    <name>MediaInfo</name>
    <message>
        <source>文件：%1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>  曲长：%1秒</source>
        <translation>  Length: %1 s</translation>
    </message>
    <message>
        <source>文件夹：%1</source>
        <translation>Folder: %1</translation>
    </message>
    <message>
        <source>曲长：无</source>
        <translation>Length: none</translation>
    </message>
    <message>
        <source>  曲长：无</source>
        <translation>  Length: none</translation>
    </message>
    <message>
        <source>文件：找不到该文件!</source>
        <translation>File: not found!</translation>
    </message>
    <message>
        <source>%1分%2</source>
        <translation>%1 min %2</translation>
    </message>
</context>
<context>
    <name>PlanBook</name>
    <message>
        <source>最多可制订26套计划！</source>
        <translation>At most 26 plans can be made!</translation>
    </message>
    <message>
        <source>与现有计划重名，无法新建计划！</source>
        <translation>A plan of that name exists: the plan cannot be created!</translation>
    </message>
    <message>
        <source>发现同名计划，无法改名，请删除后重试！</source>
        <translation>A plan of that name exists: cannot rename. Delete it and try again!</translation>
    </message>
    <message>
        <source>真的要删除“%1”吗?</source>
        <translation>Really delete &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>此计划正在运行中，是否真的要删除？</source>
        <translation>This plan is running. Really delete it?</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>当前计划将被删除，铃声会立即停止，请尽快启用其他计划……</source>
        <translation>The current plan will be deleted and the bells stop at once: please make another plan current soon...</translation>
    </message>
    <message>
        <source>真的要立即启用“%1”吗？</source>
        <translation>Really use &quot;%1&quot; now?</translation>
    </message>
    <message>
        <source>计划“%1”被 %2 个日期段使用，改名后这些日期段将随之使用“%3”。是否继续？</source>
        <translation>Plan &quot;%1&quot; is named by %2 period(s); after the rename they will name &quot;%3&quot;. Continue?</translation>
    </message>
    <message>
        <source>计划“%1”被 %2 个日期段使用，删除计划将同时删除这些日期段。是否继续？</source>
        <translation>Plan &quot;%1&quot; is named by %2 period(s); deleting the plan deletes them too. Continue?</translation>
    </message>
</context>
<context>
    <name>PlanGrid</name>
    <message>
        <source>^No|^ 播放时间 |^    播放音乐    |^ 结束时间 |^音量|^Mon|^Tue|^Wed|^Thu|^Fri|^Sat|^Sun|   </source>
        <translation>^No|^   Time   |^       Music       |^   Stop   |^Volume|^Mon|^Tue|^Wed|^Thu|^Fri|^Sat|^Sun|   </translation>
    </message>
    <message>
        <source>真的要删除%1的“%2”铃声吗！</source>
        <translation>Really delete the bell &quot;%2&quot; at %1?</translation>
    </message>
    <message>
        <source>真的要删除%1至%2之间所有的铃声！</source>
        <translation>Really delete all bells from %1 to %2?</translation>
    </message>
    <message>
        <source>区域</source>
        <translation>Zones</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
</context>
<context>
    <name>PlanPeriod</name>
    <message>
        <source>每年%1 - %2</source>
        <translation>every year %1 - %2</translation>
    </message>
</context>
<context>
    <name>PlanPeriodDialog</name>
    <message>
        <source>每年</source>
        <translation>Every year</translation>
    </message>
    <message>
        <source>增加作息时段</source>
        <translation>Add a period with its plan</translation>
    </message>
    <message>
        <source>确 定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取 消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>打铃计划：</source>
        <translation>Plan:</translation>
    </message>
    <message>
        <source>开始日期：</source>
        <translation>First day:</translation>
    </message>
    <message>
        <source>月</source>
        <translation>month</translation>
    </message>
    <message>
        <source>日</source>
        <translation>day</translation>
    </message>
    <message>
        <source>结束日期：</source>
        <translation>Last day:</translation>
    </message>
</context>
<context>
    <name>ProgramLife</name>
    <message>
        <source>真的要关闭Zorvane音乐打铃系统吗.</source>
        <translation>Really close the Zorvane Music Bell System?</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>RecordEntry</name>
    <message>
        <source>音量范围为0-100！</source>
        <translation>The volume must be 0-100!</translation>
    </message>
    <message>
        <source>数据有空</source>
        <translation>Some data is missing.</translation>
    </message>
    <message>
        <source>播放时间不正确!</source>
        <translation>The start time is not valid!</translation>
    </message>
    <message>
        <source>停止时间不正确!</source>
        <translation>The stop time is not valid!</translation>
    </message>
    <message>
        <source>结束时间应该晚于播放时间!</source>
        <translation>The stop time must be later than the start time!</translation>
    </message>
    <message>
        <source>你指定的文件或文件夹:%1不存在，请重新指定！</source>
        <translation>The file or folder %1 does not exist. Please choose another!</translation>
    </message>
    <message>
        <source>对不起，您指定的文件路径太长了，请将文件复制到相对简单的路径再试。</source>
        <translation>Sorry, the path of that file is too long. Copy the file to a shorter path and try again.</translation>
    </message>
    <message>
        <source>请至少选择一个区域！</source>
        <translation>Choose at least one zone!</translation>
    </message>
</context>
<context>
    <name>RecordSaver</name>
    <message>
        <source>记录数不能超过88个</source>
        <translation>A plan cannot have more than 88 records</translation>
    </message>
    <message>
        <source>这个时间已经有铃声了，请改时！！</source>
        <translation>A bell is already set at this time. Please change the time!</translation>
    </message>
    <message>
        <source>警告！</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>此时间已有铃声！！！</source>
        <translation>A bell is already set at this time!</translation>
    </message>
    <message>
        <source>出现未知错误，请与作者联系。错误代码：121</source>
        <translation>An unknown error occurred. Please contact the author. Error code: 121</translation>
    </message>
</context>
<context>
    <name>SaveFailures</name>
    <message>
        <source>磁盘已满，设置没有保存：%1</source>
        <translation>The disk is full: the settings were not saved: %1</translation>
    </message>
</context>
<context>
    <name>ShutdownCountdown</name>
    <message>
        <source>%1秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>无法关闭计算机：</source>
        <translation>Cannot shut down the computer: </translation>
    </message>
</context>
<context>
    <name>SubscriptionDialog</name>
    <message>
        <source>订阅校历</source>
        <translation>Subscribe to a school calendar</translation>
    </message>
    <message>
        <source>https://…/节假日.ics 或本机文件的完整路径</source>
        <translation>https://…/holidays.ics or the full path of a file on this computer</translation>
    </message>
    <message>
        <source>每次启动时和每隔所选的时间读取一次；订阅带来的日子随订阅更新，手工输入或修改的日子不受影响。留空则不再订阅。</source>
        <translation>Read at every start and at the interval chosen; days the subscription brought follow it, days entered or changed by hand are never touched. Leave it empty to end the subscription.</translation>
    </message>
    <message>
        <source>地址：</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>刷新：</source>
        <translation>Refresh:</translation>
    </message>
    <message>
        <source>订阅没有保存：无法写入“%1”。</source>
        <translation>The subscription was not saved: “%1” cannot be written.</translation>
    </message>
</context>
<context>
    <name>SubscriptionEntry</name>
    <message>
        <source>http:// 不加密，校历在传输中可能被改动；请尽量使用 https://。</source>
        <translation>http:// is not encrypted: the calendar may be altered on its way. Use https:// where you can.</translation>
    </message>
    <message>
        <source>订阅地址太长（最多 %1 个字节）。</source>
        <translation>The address is too long (at most %1 bytes).</translation>
    </message>
    <message>
        <source>订阅地址“%1”无效。</source>
        <translation>The address “%1” is not valid.</translation>
    </message>
    <message>
        <source>订阅地址须以 https:// 或 http:// 开头，或是本机上一个文件的完整路径。</source>
        <translation>The address must begin with https:// or http://, or be the full path of a file on this computer.</translation>
    </message>
    <message>
        <source>找不到文件“%1”。</source>
        <translation>The file “%1” was not found.</translation>
    </message>
    <message>
        <source>请选择刷新间隔。</source>
        <translation>Choose a refresh interval.</translation>
    </message>
</context>
<context>
    <name>TodayList</name>
    <message>
        <source>^状态|^No|^ 播放时间 |^         播放音乐        |^ 结束时间 |^音量 |       </source>
        <translation>^  State  |^No|^   Start    |^       Sound       |^   Stop    |^Vol. |       </translation>
    </message>
    <message>
        <source>已播</source>
        <translation>Played</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>区域</source>
        <translation>Zones</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
</context>
<context>
    <name>TrayMenuWindow</name>
    <message>
        <source>菜</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>系统日志</source>
        <translation>System log</translation>
    </message>
    <message>
        <source>铃声设置</source>
        <translation>Bell settings</translation>
    </message>
    <message>
        <source>计划管理</source>
        <translation>Plan manager</translation>
    </message>
    <message>
        <source>无人值守检查</source>
        <translation>Unattended check</translation>
    </message>
    <message>
        <source>显示主界面</source>
        <translation>Show main window</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>关于本软件</source>
        <translation>About this program</translation>
    </message>
    <message>
        <source>退出系统</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>调至星期一</source>
        <translation>Switch to Monday</translation>
    </message>
    <message>
        <source>调至星期二</source>
        <translation>Switch to Tuesday</translation>
    </message>
    <message>
        <source>调至星期三</source>
        <translation>Switch to Wednesday</translation>
    </message>
    <message>
        <source>调至星期四</source>
        <translation>Switch to Thursday</translation>
    </message>
    <message>
        <source>调至星期五</source>
        <translation>Switch to Friday</translation>
    </message>
    <message>
        <source>调至星期六</source>
        <translation>Switch to Saturday</translation>
    </message>
    <message>
        <source>调至星期天</source>
        <translation>Switch to Sunday</translation>
    </message>
</context>
<context>
    <name>UnattendedCheck</name>
    <message>
        <source>yyyy年M月d日 H:mm</source>
        <translation>MMMM d, yyyy H:mm</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>  解决：</source>
        <translation>  Fix: </translation>
    </message>
    <message>
        <source>登录时启动</source>
        <translation>Started at log-on</translation>
    </message>
    <message>
        <source>已设置（%1）</source>
        <translation>Set (%1)</translation>
    </message>
    <message>
        <source>没有设置</source>
        <translation>Not set</translation>
    </message>
    <message>
        <source>在“选项”页勾选“Windows启动时自动运行。”并确定</source>
        <translation>On the Options page tick &quot;Run when the computer starts.&quot; and press OK</translation>
    </message>
    <message>
        <source>无法检查</source>
        <translation>Cannot be checked</translation>
    </message>
    <message>
        <source>自动登录</source>
        <translation>Automatic logon</translation>
    </message>
    <message>
        <source>用户 %1 已设置</source>
        <translation>Set for user %1</translation>
    </message>
    <message>
        <source>在“选项”页点击自动登录按钮（需要管理员密码）</source>
        <translation>On the Options page press the automatic logon button (an administrator&apos;s password is needed)</translation>
    </message>
    <message>
        <source>自动开机</source>
        <translation>Automatic power-on</translation>
    </message>
    <message>
        <source>选项“不自动开机”已勾选</source>
        <translation>The option &quot;No automatic wake&quot; is ticked</translation>
    </message>
    <message>
        <source>在“选项”页取消“不自动开机”</source>
        <translation>On the Options page untick &quot;No automatic wake&quot;</translation>
    </message>
    <message>
        <source>没有设置开机时间</source>
        <translation>No power-on time is set</translation>
    </message>
    <message>
        <source>今天最后一次打铃后会自动设置；请确认已安装软件包 zorvane-bell（含辅助程序和 polkit 规则），并在 BIOS 中打开 RTC 唤醒</source>
        <translation>It is set after today&apos;s last bell; make sure the package zorvane-bell (with its helper and polkit rules) is installed, and turn on RTC wake in the BIOS</translation>
    </message>
    <message>
        <source>开机时间 %1 已经过去</source>
        <translation>The power-on time %1 has passed</translation>
    </message>
    <message>
        <source>今天最后一次打铃后会重新设置</source>
        <translation>It is set again after today&apos;s last bell</translation>
    </message>
    <message>
        <source>已设置：</source>
        <translation>Set: </translation>
    </message>
    <message>
        <source>声音输出</source>
        <translation>Sound output</translation>
    </message>
    <message>
        <source>有声音输出，没有静音</source>
        <translation>There is a sound output, not muted</translation>
    </message>
    <message>
        <source>接好音箱或功放，在桌面的声音设置里选择输出设备并取消静音</source>
        <translation>Connect the loudspeakers or amplifier, choose the output device in the desktop&apos;s sound settings and unmute it</translation>
    </message>
    <message>
        <source>及时打铃的权限</source>
        <translation>Right to ring on time</translation>
    </message>
    <message>
        <source>不能提高打铃线程的优先级</source>
        <translation>The bell threads&apos; priority cannot be raised</translation>
    </message>
    <message>
        <source>数据文件</source>
        <translation>Data file</translation>
    </message>
    <message>
        <source> 可以读写</source>
        <translation> can be read and written</translation>
    </message>
    <message>
        <source> 不能读写</source>
        <translation> cannot be read and written</translation>
    </message>
    <message>
        <source> 不存在</source>
        <translation> does not exist</translation>
    </message>
    <message>
        <source>让当前用户可以读写该文件和它所在的文件夹（chown/chmod）</source>
        <translation>Let the current user read and write the file and its folder (chown/chmod)</translation>
    </message>
    <message>
        <source>日志文件夹</source>
        <translation>Log folder</translation>
    </message>
    <message>
        <source> 可以写入</source>
        <translation> can be written</translation>
    </message>
    <message>
        <source> 不能写入</source>
        <translation> cannot be written</translation>
    </message>
    <message>
        <source>让当前用户可以写该文件夹（chown/chmod）</source>
        <translation>Let the current user write the folder (chown/chmod)</translation>
    </message>
    <message>
        <source>铃声文件和今天的播放目标</source>
        <translation>Bell files and today&apos;s targets</translation>
    </message>
    <message>
        <source>都在</source>
        <translation>All present</translation>
    </message>
    <message>
        <source>找不到：</source>
        <translation>Not found: </translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>在“铃声设置”页和计划里改正这些路径，或把文件放回原处</source>
        <translation>Correct these paths on the Bells page and in the plans, or put the files back</translation>
    </message>
    <message>
        <source>下一次打铃</source>
        <translation>Next bell</translation>
    </message>
    <message>
        <source>无法读取数据文件</source>
        <translation>The data file cannot be read</translation>
    </message>
    <message>
        <source>见“数据文件”一行</source>
        <translation>See the line &quot;Data file&quot;</translation>
    </message>
    <message>
        <source>在计划管理里选一个当前计划并加入打铃记录</source>
        <translation>In the plan manager make a plan current and add records to it</translation>
    </message>
    <message>
        <source>安装并启动 rtkit（RealtimeKit，桌面的声音服务一般已带），然后重新启动本程序；或执行 printf &apos;%s\n&apos; &quot;$USER - rtprio %1&quot; &quot;$USER - nice %2&quot; | sudo tee /etc/security/limits.d/zorvane-bell.conf，然后重新登录</source>
        <translation>Install and start rtkit (RealtimeKit; desktop sound servers usually bring it), then restart this program; or run printf &apos;%s\n&apos; &quot;$USER - rtprio %1&quot; &quot;$USER - nice %2&quot; | sudo tee /etc/security/limits.d/zorvane-bell.conf, then log on again</translation>
    </message>
    <message>
        <source>默认输出</source>
        <translation>default output</translation>
    </message>
    <message>
        <source>在本机启动 snapserver，并让它的管道源（pipe）就是这个路径</source>
        <translation>Start snapserver on this PC with this path as its pipe source</translation>
    </message>
    <message>
        <source>接好该区域的声卡或音箱，或在设置的“区域”里改正它的声音输出</source>
        <translation>Connect the zone&apos;s sound card or speakers, or correct its sound output in the settings&apos; “Zones”</translation>
    </message>
    <message>
        <source>区域“%1”</source>
        <translation>Zone “%1”</translation>
    </message>
</context>
<context>
    <name>UnattendedCheckWindow</name>
    <message>
        <source>无人值守检查</source>
        <translation>Unattended check</translation>
    </message>
    <message>
        <source>重新检查</source>
        <translation>Check &amp;again</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&lt;span style=&apos;color:%1;font-size:large&apos;&gt;%2&lt;/span&gt; &lt;b&gt;%3&lt;/b&gt;：%4</source>
        <translation>&lt;span style=&apos;color:%1;font-size:large&apos;&gt;%2&lt;/span&gt; &lt;b&gt;%3&lt;/b&gt;: %4</translation>
    </message>
    <message>
        <source>&lt;br/&gt;&lt;span style=&apos;color:#555&apos;&gt;解决：%1&lt;/span&gt;</source>
        <translation>&lt;br/&gt;&lt;span style=&apos;color:#555&apos;&gt;Fix: %1&lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b style=&apos;color:#1a8f1a&apos;&gt;全部就绪：明天无人值守也会按时打铃。&lt;/b&gt;</source>
        <translation>&lt;b style=&apos;color:#1a8f1a&apos;&gt;All ready: the bells ring on time tomorrow with nobody at the PC.&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b style=&apos;color:#d01010&apos;&gt;还有红色的项目没有就绪。&lt;/b&gt;</source>
        <translation>&lt;b style=&apos;color:#d01010&apos;&gt;Items in red are not ready yet.&lt;/b&gt;</translation>
    </message>
</context>
<context>
    <name>UnattendedEnvironment</name>
    <message>
        <source>实时优先级（root）</source>
        <translation>Real-time priority (root)</translation>
    </message>
    <message>
        <source>实时优先级（rtprio %1）</source>
        <translation>Real-time priority (rtprio %1)</translation>
    </message>
    <message>
        <source>提高的优先级（nice %1）</source>
        <translation>Raised priority (nice %1)</translation>
    </message>
    <message>
        <source>没有可用的声音输出（%1）</source>
        <translation>No sound output available (%1)</translation>
    </message>
    <message>
        <source>读不到音量（%1）</source>
        <translation>The volume cannot be read (%1)</translation>
    </message>
    <message>
        <source>音量为 0</source>
        <translation>The volume is 0</translation>
    </message>
    <message>
        <source>实时优先级（RealtimeKit）</source>
        <translation>Real-time priority (RealtimeKit)</translation>
    </message>
    <message>
        <source>提高的优先级（RealtimeKit）</source>
        <translation>Raised priority (RealtimeKit)</translation>
    </message>
</context>
<context>
    <name>ViewWindow</name>
    <message>
        <source>计划管理</source>
        <translation>Plan manager</translation>
    </message>
    <message>
        <source>计划列表</source>
        <translation>Plans</translation>
    </message>
    <message>
        <source>输入计划名</source>
        <translation>Plan name</translation>
    </message>
    <message>
        <source>计划名</source>
        <translation>Plan name</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>新建计划</source>
        <translation>New plan</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>&amp;Del</translation>
    </message>
    <message>
        <source>删除所选计划</source>
        <translation>Delete the selected plan</translation>
    </message>
    <message>
        <source>改名</source>
        <translation>&amp;Ren</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>&amp;Use</translation>
    </message>
    <message>
        <source>立即启用此计划</source>
        <translation>Use this plan now</translation>
    </message>
    <message>
        <source>计划内容</source>
        <translation>Plan content</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>添加记录</source>
        <translation>Add a record</translation>
    </message>
    <message>
        <source>删除所选记录</source>
        <translation>Delete the selected records</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>编辑此记录</source>
        <translation>Edit this record</translation>
    </message>
    <message>
        <source>启用此计划</source>
        <translation>Use this plan</translation>
    </message>
    <message>
        <source>增加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>查看音乐信息</source>
        <translation>Music information</translation>
    </message>
    <message>
        <source>文件：</source>
        <translation>File: </translation>
    </message>
    <message>
        <source>曲长：</source>
        <translation>Length: </translation>
    </message>
    <message>
        <source>立即播放</source>
        <translation>Play now</translation>
    </message>
    <message>
        <source>请输入计划名</source>
        <translation>Type a plan name</translation>
    </message>
    <message>
        <source>真的要删除吗？</source>
        <translation>Really delete?</translation>
    </message>
    <message>
        <source>不会吧，竟然找不到这个记录！！！</source>
        <translation>This record cannot be found any more!</translation>
    </message>
    <message>
        <source>请先新建或选择一个计划！</source>
        <translation>Please create or choose a plan first!</translation>
    </message>
    <message>
        <source>此计划还没有记录，请先添加记录！</source>
        <translation>This plan has no records yet. Please add a record first!</translation>
    </message>
    <message>
        <source>当前计划：今日的铃声按此计划播放</source>
        <translation>Current plan: today&apos;s bells ring by this plan</translation>
    </message>
</context>
<context>
    <name>WakePlanner</name>
    <message>
        <source>一年之内没有要打铃的日子</source>
        <translation>No day with bells within a year</translation>
    </message>
    <message>
        <source>无法读取数据文件</source>
        <translation>The data file cannot be read</translation>
    </message>
</context>
<context>
    <name>WebConsoleDialog</name>
    <message>
        <source>网页控制台</source>
        <translation>Web console</translation>
    </message>
    <message>
        <source>开启网页控制台</source>
        <translation>Turn the web console on</translation>
    </message>
    <message>
        <source>端口：</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>仅本机</source>
        <translation>This PC only</translation>
    </message>
    <message>
        <source>本机及局域网</source>
        <translation>This PC and the local network</translation>
    </message>
    <message>
        <source>允许访问：</source>
        <translation>Reachable from:</translation>
    </message>
    <message>
        <source>（不改请留空）</source>
        <translation>(leave empty to keep)</translation>
    </message>
    <message>
        <source>管理密码：</source>
        <translation>Administrator password:</translation>
    </message>
    <message>
        <source>再输一次：</source>
        <translation>Repeat:</translation>
    </message>
    <message>
        <source>查看无需密码（例如走廊的显示屏）</source>
        <translation>Viewers need no password (e.g. a hallway screen)</translation>
    </message>
    <message>
        <source>查看密码：</source>
        <translation>Viewer password:</translation>
    </message>
    <message>
        <source>浏览...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>HTTPS证书：</source>
        <translation>HTTPS certificate:</translation>
    </message>
    <message>
        <source>选择证书文件（PEM）</source>
        <translation>Choose the certificate file (PEM)</translation>
    </message>
    <message>
        <source>HTTPS私钥：</source>
        <translation>HTTPS private key:</translation>
    </message>
    <message>
        <source>选择私钥文件（PEM）</source>
        <translation>Choose the private key file (PEM)</translation>
    </message>
    <message>
        <source>接口密钥（供报警系统、门禁等调用）：</source>
        <translation>Interface keys (for alarm panels, door systems, ...):</translation>
    </message>
    <message>
        <source>名称，例如：门禁</source>
        <translation>Name, e.g. door system</translation>
    </message>
    <message>
        <source>新建密钥</source>
        <translation>New key</translation>
    </message>
    <message>
        <source>撤销所选</source>
        <translation>Revoke selected</translation>
    </message>
    <message>
        <source>新密钥只在这里显示一次，按“确定”后生效</source>
        <translation>A new key is shown here once only; it works after OK</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>PEM文件|*.pem;*.crt;*.key|所有文件|*</source>
        <translation>PEM files|*.pem;*.crt;*.key|All files|*</translation>
    </message>
    <message>
        <source>密码无法加密保存（内存不足？），设置没有保存</source>
        <translation>The password could not be hashed (out of memory?); nothing was saved</translation>
    </message>
    <message>
        <source>设置没有保存：bell.ini无法写入</source>
        <translation>Nothing saved: bell.ini cannot be written</translation>
    </message>
</context>
<context>
    <name>WidgetPrompter</name>
    <message>
        <source>Zorvane音乐打铃系统</source>
        <translation>Zorvane Music Bell System</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>%1 文件</source>
        <translation>%1 file</translation>
    </message>
    <message>
        <source>yyyy/M/d H:mm</source>
        <translation>yyyy-MM-dd H:mm</translation>
    </message>
</context>
<context>
    <name>WindowFrame</name>
    <message>
        <source>最小化至托盘</source>
        <translation>Minimise to the tray</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>YearGrid</name>
    <message>
        <source>%1年%2月</source>
        <translation>%2/%1</translation>
    </message>
    <message>
        <source>不打铃：</source>
        <translation>Silent: </translation>
    </message>
</context>
<context>
    <name>Zone</name>
    <message>
        <source>声音输出的名称不能含空格</source>
        <translation>The name of a sound output cannot contain blanks</translation>
    </message>
    <message>
        <source>Snapcast输出须写成 snapcast:管道的完整路径,延迟毫秒数</source>
        <translation>A Snapcast output is written snapcast:full path of the pipe,latency in ms</translation>
    </message>
    <message>
        <source>Snapcast的延迟须是0到10000毫秒</source>
        <translation>The Snapcast latency must be 0 to 10000 ms</translation>
    </message>
</context>
<context>
    <name>ZoneDialog</name>
    <message>
        <source>区域</source>
        <translation>Zones</translation>
    </message>
    <message>
        <source>每个区域一个声音输出。输出留空为默认输出；声卡写PulseAudio输出名称（pactl list short sinks）；网络区域写 snapcast:管道路径,延迟毫秒数。</source>
        <translation>One sound output per zone. Leave the output empty for the default output; for a sound card write its PulseAudio sink name (pactl list short sinks); for a network zone write snapcast:pipe path,latency in ms.</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>声音输出</source>
        <translation>Sound output</translation>
    </message>
    <message>
        <source>增加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>区域没有保存：设置文件无法写入。</source>
        <translation>The zones were not saved: the settings file cannot be written.</translation>
    </message>
</context>
<context>
    <name>ZoneTable</name>
    <message>
        <source>最多只能设置%1个区域</source>
        <translation>At most %1 zones can be set</translation>
    </message>
    <message>
        <source>区域名称不能为空</source>
        <translation>A zone needs a name</translation>
    </message>
    <message>
        <source>区域名称“%1”须为1到%2个字符，且不能含“|”</source>
        <translation>The zone name “%1” must have 1 to %2 characters and no “|”</translation>
    </message>
    <message>
        <source>区域名称“%1”重复</source>
        <translation>The zone name “%1” is used twice</translation>
    </message>
    <message>
        <source>区域“%1”：%2</source>
        <translation>Zone “%1”: %2</translation>
    </message>
</context>
</TS>
