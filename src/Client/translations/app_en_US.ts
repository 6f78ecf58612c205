<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CommunicateSettingDialog</name>
    <message>
        <source>Communicate Setting</source>
        <translation>Communicate Setting</translation>
    </message>
</context>
<context>
    <name>CommunicateSettingWidget</name>
    <message>
        <source>Setting</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Adv</source>
        <translation>Adv</translation>
    </message>
    <message>
        <source>Device Search</source>
        <translation>Device Search</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>SN</source>
        <translation>SN</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>IP      </source>
        <translation>IP      </translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Mask</translation>
    </message>
    <message>
        <source>GateWay</source>
        <translation>GateWay</translation>
    </message>
    <message>
        <source>MAC</source>
        <translation>MAC</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>IP地址不正确！</source>
        <translation>The IP address is incorrect!</translation>
    </message>
    <message>
        <source>子网掩码不正确！</source>
        <translation>The subnet mask is incorrect!</translation>
    </message>
    <message>
        <source>默认网关不正确！</source>
        <translation>The default gateway is incorrect!</translation>
    </message>
    <message>
        <source>IP地址和默认网关网段不同！</source>
        <translation>The IP address and the default gateway are not in the same subnet!</translation>
    </message>
    <message>
        <source>修改网络成功！</source>
        <translation>Network settings changed successfully!</translation>
    </message>
    <message>
        <source>修改网络失败！</source>
        <translation>Failed to change the network settings!</translation>
    </message>
</context>
<context>
    <name>CustomColorDialog</name>
    <message>
        <source>Select Color</source>
        <translation>Select Color</translation>
    </message>
</context>
<context>
    <name>CustomFontDialog</name>
    <message>
        <source>Select Font</source>
        <translation>Select Font</translation>
    </message>
</context>
<context>
    <name>ErrorPortSettingsDialog</name>
    <message>
        <source>Error Port Settings</source>
        <translation>Error Port Settings</translation>
    </message>
    <message>
        <source>正常端口</source>
        <translation>Usable Port</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Add All</source>
        <translation>Add All</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Remove All</translation>
    </message>
    <message>
        <source>故障端口</source>
        <translation>Error Port</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ErrorPortSettingsWidget</name>
    <message>
        <source>保存故障端口列表失败！</source>
        <translation>Failed to save the list of error ports!</translation>
    </message>
</context>
<context>
    <name>InputDialog</name>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>InputWidget</name>
    <message>
        <source>输入内容不能为空！</source>
        <translation>The input cannot be empty!</translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <source>KR-ZOV</source>
        <translation>Velmora</translation>
    </message>
</context>
<context>
    <name>LoginWidget</name>
    <message>
        <source>User Login</source>
        <translation>User Login</translation>
    </message>
    <message>
        <source>wexor</source>
        <translation>wexor</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>记住密码</source>
        <translation>Remember Password</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>User name cannot be empty!</source>
        <translation>User name cannot be empty!</translation>
    </message>
    <message>
        <source>请先设置通讯方式！</source>
        <translation>Please set the communication mode first!</translation>
    </message>
    <message>
        <source>打开串口失败！</source>
        <translation>Failed to open the serial port!</translation>
    </message>
    <message>
        <source>连接失败！</source>
        <translation>Connection failed!</translation>
    </message>
    <message>
        <source>用户登录失败！</source>
        <translation>User login failed!</translation>
    </message>
    <message>
        <source>获取数据失败！</source>
        <translation>Failed to get data!</translation>
    </message>
    <message>
        <source>初始化数据失败！</source>
        <translation>Failed to initialize data!</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>KR-ZOV</source>
        <translation>Velmora</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>Switch</translation>
    </message>
    <message>
        <source>Programming</source>
        <translation>Programming</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>音频控制</source>
        <translation>Audio Control</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>User Management</source>
        <translation>User Management</translation>
    </message>
    <message>
        <source>NetWork Settings</source>
        <translation>NetWork Settings</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>检测到模式变化，软件即将重启！</source>
        <translation>Mode change detected. The software will restart!</translation>
    </message>
    <message>
        <source>检测到用户权限变化，软件即将重启！</source>
        <translation>User permission change detected. The software will restart!</translation>
    </message>
</context>
<context>
    <name>MessageBoxDialog</name>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Critical</source>
        <translation>Critical</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>ScreenSwitchWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>上一页</source>
        <translation>Previous Page</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Next Page</translation>
    </message>
</context>
<context>
    <name>ScreenWindowAttributWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Enabled:</source>
        <translation>Enabled:</translation>
    </message>
    <message>
        <source>Screen Name:</source>
        <translation>Screen Name:</translation>
    </message>
    <message>
        <source>Row:</source>
        <translation>Row:</translation>
    </message>
    <message>
        <source>Col:</source>
        <translation>Col:</translation>
    </message>
    <message>
        <source>Logic Row:</source>
        <translation>Logic Row:</translation>
    </message>
    <message>
        <source>Logic Col:</source>
        <translation>Logic Col:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Resolution:</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>自定义分辨率</source>
        <translation>Custom</translation>
    </message>
</context>
<context>
    <name>SetScreenWindow</name>
    <message>
        <source>输出端口设置</source>
        <translation>Output port settings</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>OutPuts</source>
        <translation>OutPuts</translation>
    </message>
    <message>
        <source>Attribute</source>
        <translation>Attribute</translation>
    </message>
    <message>
        <source>切换大屏失败！</source>
        <translation>Switch the screen failed!</translation>
    </message>
    <message>
        <source>大屏名称不能为空！</source>
        <translation>The name of the screen group cannot be empty!</translation>
    </message>
    <message>
        <source>保存后设备将清空所有场景和窗口，并关闭字幕。是否继续？</source>
        <translation>Saving clears every scene and window of the device and switches the subtitle off. Continue?</translation>
    </message>
    <message>
        <source>保存大屏参数失败！</source>
        <translation>Save screen parameters failed!</translation>
    </message>
    <message>
        <source>清空场景失败！</source>
        <translation>Clear preset failed!</translation>
    </message>
    <message>
        <source>清空窗口失败！</source>
        <translation>Failed to clear the windows!</translation>
    </message>
</context>
<context>
    <name>SkinDialog</name>
    <message>
        <source>All page</source>
        <translation>All page</translation>
    </message>
    <message>
        <source>Window Style</source>
        <translation>Window Style</translation>
    </message>
    <message>
        <source>Classic Style</source>
        <translation>Classic Style</translation>
    </message>
    <message>
        <source>Merged Style</source>
        <translation>Merged Style</translation>
    </message>
    <message>
        <source>Dialog Style</source>
        <translation>Dialog Style</translation>
    </message>
    <message>
        <source>Theme:</source>
        <translation>Theme:</translation>
    </message>
    <message>
        <source>Style:</source>
        <translation>Style:</translation>
    </message>
    <message>
        <source>Change Skin Center</source>
        <translation>Change Skin Center</translation>
    </message>
</context>
<context>
    <name>StandbyDialog</name>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>StandbyWidget</name>
    <message>
        <source>设备已进入待机模式！</source>
        <translation>The device has entered standby mode!</translation>
    </message>
    <message>
        <source>唤醒</source>
        <translation>Wake Up</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>设备唤醒失败！</source>
        <translation>Failed to wake up the device!</translation>
    </message>
</context>
<context>
    <name>VersionDialog</name>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>Software Version</source>
        <translation>Software Version</translation>
    </message>
</context>
</TS>
