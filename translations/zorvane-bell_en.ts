<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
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
        <translation>Nothing in today's plan</translation>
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
</context>
<context>
    <name>ControlPanel</name>
    <message>
        <source>紧急</source>
        <translation>Emergency</translation>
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
        <source>勾选允许刻铃声在计划中播放。</source>
        <translation>Tick to let this bell ring in the plan.</translation>
    </message>
    <message>
        <source>文件播放</source>
        <translation>Play a file</translation>
    </message>
    <message>
        <source>停止播放</source>
        <translation>Stop playing</translation>
    </message>
    <message>
        <source>系统管理</source>
        <translation>Management</translation>
    </message>
    <message>
        <source>铃声暂停</source>
        <translation>Pause bells</translation>
    </message>
    <message>
        <source>临时调用</source>
        <translation>Switch weekday</translation>
    </message>
    <message>
        <source>计划管理</source>
        <translation>Plan manager</translation>
    </message>
    <message>
        <source>铃声设置</source>
        <translation>Bell settings</translation>
    </message>
    <message>
        <source>选项</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>节假设置</source>
        <translation>Holidays</translation>
    </message>
    <message>
        <source>主音量</source>
        <translation>Master volume</translation>
    </message>
    <message>
        <source>锁定</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>锁定系统主音量</source>
        <translation>Lock the system's master volume</translation>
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
        <translation>Today's list</translation>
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
</context>
<context>
    <name>HolidayList</name>
    <message>
        <source>^No|^    节假日名称    |^  开始日期  |^  结束日期  |         </source>
        <translation>^No|^      Holiday      |^  First day  |^  Last day  |         </translation>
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
</context>
<context>
    <name>PlanGrid</name>
    <message>
        <source>^No|^ 播放时间 |^    播放音乐    |^ 结束时间 |^音量|^Mon|^Tue|^Wed|^Thu|^Fri|^Sat|^Sun|   </source>
        <translation>^No|^   Time   |^       Music       |^   Stop   |^Volume|^Mon|^Tue|^Wed|^Thu|^Fri|^Sat|^Sun|   </translation>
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
</TS>
