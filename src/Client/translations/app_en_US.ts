<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AddInputClipWidget</name>
    <message>
        <source>Input Clip</source>
        <translation>Input Clip</translation>
    </message>
    <message>
        <source>clip</source>
        <translation>Clip</translation>
    </message>
    <message>
        <source>X：</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Y：</source>
        <translation>Y:</translation>
    </message>
    <message>
        <source>宽：</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>高：</source>
        <translation>Height:</translation>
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
    <name>AddInputGroupWidget</name>
    <message>
        <source>Input Signal Group</source>
        <translation>Input Signal Group</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Input Signal Group 1</source>
        <translation>Input Signal Group 1</translation>
    </message>
    <message>
        <source>New Group</source>
        <translation>New Group</translation>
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
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>添加输入信号分组失败！</source>
        <translation>Save failed!</translation>
    </message>
</context>
<context>
    <name>AddUserDialog</name>
    <message>
        <source>New User</source>
        <translation>New User</translation>
    </message>
</context>
<context>
    <name>AddUserWidget</name>
    <message>
        <source>User Name:</source>
        <translation>User Name:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Confirm Password:</source>
        <translation>Confirm Password:</translation>
    </message>
    <message>
        <source>Role:</source>
        <translation>Role:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>管理员</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>操作员</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>web操作员</source>
        <translation>Web Operator</translation>
    </message>
    <message>
        <source>User name cannot be empty!</source>
        <translation>User name cannot be empty!</translation>
    </message>
    <message>
        <source>Password cannot be empty!</source>
        <translation>Password cannot be empty!</translation>
    </message>
    <message>
        <source>密码和确认密码不一致！</source>
        <translation>The password is inconsistent with the confirmed password!</translation>
    </message>
    <message>
        <source>用户名已存在！</source>
        <translation>Username already exists!</translation>
    </message>
    <message>
        <source>添加用户失败！</source>
        <translation>Failed to add user!</translation>
    </message>
</context>
<context>
    <name>AudioControl</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <source>AudioOut</source>
        <translation>Audio Out</translation>
    </message>
    <message>
        <source>AudioIn</source>
        <translation>Audio In</translation>
    </message>
    <message>
        <source>AudioNone</source>
        <translation>AudioNone</translation>
    </message>
    <message>
        <source>Input 1</source>
        <translation>Input 1</translation>
    </message>
    <message>
        <source>Input 2</source>
        <translation>Input 2</translation>
    </message>
    <message>
        <source>Input 3</source>
        <translation>Input 3</translation>
    </message>
    <message>
        <source>Input 4</source>
        <translation>Input 4</translation>
    </message>
    <message>
        <source>Input 5</source>
        <translation>Input 5</translation>
    </message>
    <message>
        <source>Input 6</source>
        <translation>Input 6</translation>
    </message>
    <message>
        <source>Input 7</source>
        <translation>Input 7</translation>
    </message>
    <message>
        <source>Input 8</source>
        <translation>Input 8</translation>
    </message>
    <message>
        <source>操作失败！</source>
        <translation>Operation failed!</translation>
    </message>
</context>
<context>
    <name>AudioControlMatrix</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <source>AudioIn</source>
        <translation>Audio In</translation>
    </message>
    <message>
        <source>AudioOut</source>
        <translation>Audio Out</translation>
    </message>
    <message>
        <source>操作失败！</source>
        <translation>Operation failed!</translation>
    </message>
</context>
<context>
    <name>AudioModeWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <source>输出</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>Input</translation>
    </message>
</context>
<context>
    <name>BackupRestoreWidget</name>
    <message>
        <source>备份与恢复</source>
        <translation>Back up and restore</translation>
    </message>
    <message>
        <source>备份和恢复配置</source>
        <translation>Back up and restore the configuration</translation>
    </message>
    <message>
        <source>备份配置</source>
        <translation>Export Configuration File</translation>
    </message>
    <message>
        <source>恢复配置</source>
        <translation>Import Configuration File</translation>
    </message>
    <message>
        <source>选择您要恢复的配置文件</source>
        <translation>Select the profile you want to restore</translation>
    </message>
    <message>
        <source>导出配置</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>浏览</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>导入配置</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>备份会将设备当前的配置保存到电脑上，恢复可将设备还原到之前保存的配置。</source>
        <translation>The export saves the device&apos;s current configuration on this computer; the import brings a device back to a configuration saved earlier.</translation>
    </message>
    <message>
        <source>请将导出的配置文件妥善保存。</source>
        <translation>Keep the exported file in a safe place.</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>Select File</translation>
    </message>
    <message>
        <source>备份文件(*.dat)</source>
        <translation>Backup file (*.dat)</translation>
    </message>
    <message>
        <source>打开文件失败！</source>
        <translation>Failed to open file!</translation>
    </message>
    <message>
        <source>导出配置文件失败！</source>
        <translation>Failed to export configuration file!</translation>
    </message>
    <message>
        <source>导出配置文件成功！</source>
        <translation>The configuration file export was successful!</translation>
    </message>
    <message>
        <source>配置文件名不能为空！</source>
        <translation>The configuration file name cannot be empty!</translation>
    </message>
    <message>
        <source>不是有效的备份文件！</source>
        <translation>Not a valid backup file!</translation>
    </message>
    <message>
        <source>备份文件版本不匹配！</source>
        <translation>Backup file version mismatch!</translation>
    </message>
    <message>
        <source>机型不匹配！</source>
        <translation>Machine mismatch!</translation>
    </message>
    <message>
        <source>正在导入配置文件...</source>
        <translation>Importing configuration file...</translation>
    </message>
    <message>
        <source>导入配置文件失败！</source>
        <translation>Failed to import configuration file!</translation>
    </message>
    <message>
        <source>导入配置文件成功！</source>
        <translation>The configuration file import was successful!</translation>
    </message>
</context>
<context>
    <name>CardPortSettingsWidget</name>
    <message>
        <source>端口信息</source>
        <translation>Port Info</translation>
    </message>
    <message>
        <source>名称：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>The name cannot be empty!</source>
        <translation>The name cannot be empty!</translation>
    </message>
    <message>
        <source>Failed to modify the name!</source>
        <translation>Failed to modify the name!</translation>
    </message>
</context>
<context>
    <name>ChangePasswordDialog</name>
    <message>
        <source>Change Password</source>
        <translation>Change Password</translation>
    </message>
</context>
<context>
    <name>ChangePasswordWidget</name>
    <message>
        <source>User Name:</source>
        <translation>User Name:</translation>
    </message>
    <message>
        <source>Old Password:</source>
        <translation>Old Password:</translation>
    </message>
    <message>
        <source>New Password:</source>
        <translation>New Password:</translation>
    </message>
    <message>
        <source>Confirm Password:</source>
        <translation>Confirm Password:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>新密码和确认密码不一致！</source>
        <translation>The new password is inconsistent with the confirmed password!</translation>
    </message>
    <message>
        <source>修改用户密码失败！</source>
        <translation>Failed to modify user password!</translation>
    </message>
</context>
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
    <name>ControlProcessorWidget</name>
    <message>
        <source>Environmental</source>
        <translation>Environmental</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>Dimming</source>
        <translation>Dimming</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>Light switch</source>
        <translation>Light switch</translation>
    </message>
    <message>
        <source>Purifier</source>
        <translation>Purifier</translation>
    </message>
    <message>
        <source>Clear</source>
        <comment>alarm</comment>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Linkage</source>
        <translation>Linkage</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Power on</source>
        <translation>Power on</translation>
    </message>
    <message>
        <source>Power off</source>
        <translation>Power off</translation>
    </message>
    <message>
        <source>Desktop microphone</source>
        <translation>Desktop microphone</translation>
    </message>
    <message>
        <source>Wireless microphone</source>
        <translation>Wireless microphone</translation>
    </message>
    <message>
        <source>Computer audio</source>
        <translation>Computer audio</translation>
    </message>
    <message>
        <source>Screen audio</source>
        <translation>Screen audio</translation>
    </message>
    <message>
        <source>Conference screen</source>
        <translation>Conference screen</translation>
    </message>
    <message>
        <source>Polycom auxiliary flow</source>
        <translation>Polycom auxiliary flow</translation>
    </message>
    <message>
        <source>Polycom</source>
        <comment>to the conference screen</comment>
        <translation>Polycom</translation>
    </message>
    <message>
        <source>Computer</source>
        <comment>to the conference screen</comment>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Notebook</source>
        <comment>to the conference screen</comment>
        <translation>Notebook</translation>
    </message>
    <message>
        <source>Notebook</source>
        <comment>auxiliary flow</comment>
        <translation>Notebook</translation>
    </message>
    <message>
        <source>Computer</source>
        <comment>auxiliary flow</comment>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Clear</source>
        <comment>auxiliary flow</comment>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Volume-</source>
        <translation>Volume-</translation>
    </message>
    <message>
        <source>Volume+</source>
        <translation>Volume+</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Dial</source>
        <translation>Dial</translation>
    </message>
    <message>
        <source>Hang</source>
        <translation>Hang</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>Control failed!</source>
        <translation>Control failed!</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>CtrlCardSettingsWidget</name>
    <message>
        <source>设备信息</source>
        <translation>Device Info</translation>
    </message>
    <message>
        <source>服务端版本：</source>
        <translation>Server version:</translation>
    </message>
    <message>
        <source>序列号：</source>
        <translation>Serial number:</translation>
    </message>
    <message>
        <source>输入端口数量：</source>
        <translation>Input ports:</translation>
    </message>
    <message>
        <source>输出端口数量：</source>
        <translation>Output ports:</translation>
    </message>
    <message>
        <source>开窗数量：</source>
        <translation>Maximum windows:</translation>
    </message>
    <message>
        <source>网络设置</source>
        <translation>Network Settings</translation>
    </message>
    <message>
        <source>获取设备信息失败！</source>
        <translation>Failed to get device information!</translation>
    </message>
    <message>
        <source>IP Address:</source>
        <translation>IP Address:</translation>
    </message>
    <message>
        <source>Subnet Mask:</source>
        <translation>Subnet Mask:</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>Gateway:</translation>
    </message>
    <message>
        <source>MAC:</source>
        <translation>MAC:</translation>
    </message>
    <message>
        <source>DNS:</source>
        <translation>DNS:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>获取网络配置失败！</source>
        <translation>Failed to get network parameters!</translation>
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
    <name>DecoderControlWidget</name>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>获取配置失败！</source>
        <translation>Failed to get configuration!</translation>
    </message>
    <message>
        <source>设置失败！</source>
        <translation>Setup failed!</translation>
    </message>
    <message>
        <source>视频源无效！</source>
        <translation>Invalid video source!</translation>
    </message>
    <message>
        <source>获取视频源失败！</source>
        <translation>Failed to get video source!</translation>
    </message>
    <message>
        <source>请先配置视频源！</source>
        <translation>Please configure the video source first!</translation>
    </message>
    <message>
        <source>未选择解码通道！</source>
        <translation>No decoding channel selected!</translation>
    </message>
    <message>
        <source>通道未绑定视频源！</source>
        <translation>The channel has no video source bound!</translation>
    </message>
</context>
<context>
    <name>DecoderLeftWidget</name>
    <message>
        <source>IP卡列表</source>
        <translation>IP card list</translation>
    </message>
    <message>
        <source>云台控制</source>
        <translation>PTZ control</translation>
    </message>
    <message>
        <source>连接已断开！</source>
        <translation>Connection interrupted!</translation>
    </message>
    <message>
        <source>无效的IP卡节点！</source>
        <translation>Invalid IP card node!</translation>
    </message>
    <message>
        <source>连接失败！</source>
        <translation>Connection failed!</translation>
    </message>
    <message>
        <source>登录成功！</source>
        <translation>Login succeeded!</translation>
    </message>
    <message>
        <source>获取视频源失败！</source>
        <translation>Failed to get video source!</translation>
    </message>
</context>
<context>
    <name>DecoderManageWidget</name>
    <message>
        <source>网络设置</source>
        <translation>Network Settings</translation>
    </message>
    <message>
        <source>视频源管理</source>
        <translation>Video source management</translation>
    </message>
    <message>
        <source>解码控制</source>
        <translation>Decoder control</translation>
    </message>
</context>
<context>
    <name>DecoderNetWorkWidget</name>
    <message>
        <source>IP Address:</source>
        <translation>IP Address:</translation>
    </message>
    <message>
        <source>Subnet Mask:</source>
        <translation>Subnet Mask:</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>Gateway:</translation>
    </message>
    <message>
        <source>MAC:</source>
        <translation>MAC:</translation>
    </message>
    <message>
        <source>TCP Port:</source>
        <translation>TCP Port:</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>获取网络配置失败！</source>
        <translation>Failed to get network parameters!</translation>
    </message>
    <message>
        <source>修改网络成功！</source>
        <translation>Network modification succeeded!</translation>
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
        <translation>The IP address is different from the default gateway network segment!</translation>
    </message>
    <message>
        <source>修改网络失败！</source>
        <translation>Failed to modify the network!</translation>
    </message>
</context>
<context>
    <name>DetailedEdidWidget</name>
    <message>
        <source>EDID更新成功！</source>
        <translation>EDID updated successfully!</translation>
    </message>
    <message>
        <source>EDID更新失败！</source>
        <translation>EDID update failed!</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Failed to write file!</source>
        <translation>Failed to write file!</translation>
    </message>
    <message>
        <source>Failed to import file!</source>
        <translation>Failed to import file!</translation>
    </message>
</context>
<context>
    <name>DetailedResolutionDialog</name>
    <message>
        <source>Timing:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Active:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pixels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front porch:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync width:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back porch:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blanking:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Polarity:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished">-</translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished">+</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pixel clock:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>EDID设置</source>
        <translation>EDID Settings</translation>
    </message>
    <message>
        <source>修改分辨率</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>添加分辨率</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>名称不能为空！</source>
        <translation>The name cannot be empty!</translation>
    </message>
    <message>
        <source>保存失败！</source>
        <translation>Save failed!</translation>
    </message>
    <message>
        <source>Failed to write file!</source>
        <translation>Failed to write file!</translation>
    </message>
    <message>
        <source>Failed to import file!</source>
        <translation>Failed to import file!</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Interlaced</translation>
    </message>
</context>
<context>
    <name>DeviceWindow</name>
    <message>
        <source>Attribute</source>
        <translation>Attribute</translation>
    </message>
</context>
<context>
    <name>EdidManageWidget</name>
    <message>
        <source>EDID列表</source>
        <translation>EDID List</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Operate</translation>
    </message>
    <message>
        <source>获取数据失败！</source>
        <translation>Failed to get data!</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>EDID更新失败！</source>
        <translation>EDID update failed!</translation>
    </message>
    <message>
        <source>EDID重命名失败！</source>
        <translation>Failed to rename EDID!</translation>
    </message>
    <message>
        <source>EDID更新成功！</source>
        <translation>EDID updated successfully!</translation>
    </message>
</context>
<context>
    <name>EditWindow</name>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>清屏</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>字幕</source>
        <translation>OSD</translation>
    </message>
    <message>
        <source>底图</source>
        <translation>BKG</translation>
    </message>
    <message>
        <source>大屏布局</source>
        <translation>Screen layout</translation>
    </message>
    <message>
        <source>编辑布局</source>
        <translation>Edit Layout</translation>
    </message>
    <message>
        <source>保存布局</source>
        <translation>Save Layout</translation>
    </message>
    <message>
        <source>Attribute</source>
        <translation>Attribute</translation>
    </message>
    <message>
        <source>切换大屏失败！</source>
        <translation>Failed to switch the screen!</translation>
    </message>
    <message>
        <source>读取窗口列表失败！</source>
        <translation>Failed to read the windows!</translation>
    </message>
    <message>
        <source>清空窗口失败！</source>
        <translation>Failed to clear the window!</translation>
    </message>
    <message>
        <source>资源超限，操作无效！</source>
        <translation>Resource exceeded limit, operation invalid!</translation>
    </message>
    <message>
        <source>大屏无效！</source>
        <translation>The screen is invalid!</translation>
    </message>
    <message>
        <source>请选择信号源！</source>
        <translation>Please select a signal source!</translation>
    </message>
    <message>
        <source>开窗失败！</source>
        <translation>Opening window failed!</translation>
    </message>
    <message>
        <source>窗口切换信号源失败！</source>
        <translation>Switching signal source failed!</translation>
    </message>
    <message>
        <source>移动窗口失败！</source>
        <translation>Failed to move window!</translation>
    </message>
    <message>
        <source>关窗失败！</source>
        <translation>Closing the window failed!</translation>
    </message>
    <message>
        <source>已经是顶层窗口！</source>
        <translation>The window is already on the top!</translation>
    </message>
    <message>
        <source>已经是底层窗口！</source>
        <translation>The window is already at the bottom!</translation>
    </message>
    <message>
        <source>窗口置顶失败！</source>
        <translation>Topping window failed!</translation>
    </message>
    <message>
        <source>窗口置底失败！</source>
        <translation>Bottoming window failed!</translation>
    </message>
    <message>
        <source>更改窗口属性失败！</source>
        <translation>Failed to change window properties!</translation>
    </message>
    <message>
        <source>是否关闭全部图层？</source>
        <translation>Do you want to close all windows?</translation>
    </message>
    <message>
        <source>上传底图</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>打开底图</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>关闭底图</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>切换大屏布局失败！</source>
        <translation>Failed to switch the screen layout!</translation>
    </message>
    <message>
        <source>取消编辑</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>保存布局失败！</source>
        <translation>Failed to save the layout!</translation>
    </message>
    <message>
        <source>图片(*.png *.bmp *.jpg)</source>
        <translation>Images(*.png *.bmp *.jpg)</translation>
    </message>
    <message>
        <source>打开底图失败！</source>
        <translation>Failed to open the base map!</translation>
    </message>
    <message>
        <source>底图已上传！</source>
        <translation>The base map has been uploaded!</translation>
    </message>
    <message>
        <source>上传底图失败！</source>
        <translation>Upload base map failed!</translation>
    </message>
    <message>
        <source>底图已打开！</source>
        <translation>The base map has been opened!</translation>
    </message>
    <message>
        <source>底图已关闭！</source>
        <translation>The base map has been closed!</translation>
    </message>
    <message>
        <source>关闭底图失败！</source>
        <translation>Failed to close background image!</translation>
    </message>
    <message>
        <source>自由拼接</source>
        <translation>Free splicing</translation>
    </message>
    <message>
        <source>整屏模式</source>
        <translation>Full screen mode</translation>
    </message>
    <message>
        <source>2画面1</source>
        <translation>2 pictures mode 1</translation>
    </message>
    <message>
        <source>2画面2</source>
        <translation>2 pictures mode 2</translation>
    </message>
    <message>
        <source>4画面1</source>
        <translation>4 pictures mode 1</translation>
    </message>
    <message>
        <source>4画面2</source>
        <translation>4 pictures mode 2</translation>
    </message>
    <message>
        <source>4画面3</source>
        <translation>4 pictures mode 3</translation>
    </message>
    <message>
        <source>6画面</source>
        <translation>6 pictures</translation>
    </message>
    <message>
        <source>9画面</source>
        <translation>9 pictures</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>Scene Plans</source>
        <translation>Preset Playback</translation>
    </message>
</context>
<context>
    <name>EditWindowAttributWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>EditWindowLeftWidget</name>
    <message>
        <source>Input Signal</source>
        <translation>Input Signal</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>Scene Plans</source>
        <translation>Preset Playback</translation>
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
    <name>InputAudioPortWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
</context>
<context>
    <name>InputClipDialog</name>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>输入信号</source>
        <translation> input signal </translation>
    </message>
    <message>
        <source>裁剪参数</source>
        <translation> crop parameters</translation>
    </message>
</context>
<context>
    <name>InputClipWidget</name>
    <message>
        <source>裁剪掉的左侧像素：</source>
        <translation>Trimmed left pixel:</translation>
    </message>
    <message>
        <source>裁剪掉的上方像素：</source>
        <translation>Trimmed top pixel:</translation>
    </message>
    <message>
        <source>裁剪掉的右侧像素：</source>
        <translation>Trimmed right pixel:</translation>
    </message>
    <message>
        <source>裁剪掉的下方像素：</source>
        <translation>Trimmed bottom pixel:</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>保存失败！</source>
        <translation>Save failed!</translation>
    </message>
    <message>
        <source>输入信号</source>
        <translation> input signal </translation>
    </message>
    <message>
        <source>裁剪参数</source>
        <translation> crop parameters</translation>
    </message>
    <message>
        <source>成功！</source>
        <translation> successfully!</translation>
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
    <name>InputSignalWidget</name>
    <message>
        <source>Video Inputs</source>
        <translation>Video Inputs</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>输入裁剪</source>
        <translation>Clip</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>Input </translation>
    </message>
    <message>
        <source>请输入信号名称：</source>
        <translation>Please enter the signal name:</translation>
    </message>
    <message>
        <source>名称不能为空！</source>
        <translation>The name cannot be empty!</translation>
    </message>
    <message>
        <source>修改名称失败！</source>
        <translation>Failed to modify the name!</translation>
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
        <translation>Network Settings</translation>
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
    <name>MatrixInputWidget</name>
    <message>
        <source>Video Inputs</source>
        <translation>Video Inputs</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
</context>
<context>
    <name>MatrixLeftWidget</name>
    <message>
        <source>Input Signal</source>
        <translation>Input Signal</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>Scene Plans</source>
        <translation>Preset Playback</translation>
    </message>
</context>
<context>
    <name>MatrixPollingSettingsDialog</name>
    <message>
        <source>Add</source>
        <translation type="unfinished">Add</translation>
    </message>
    <message>
        <source>Add All</source>
        <translation type="unfinished">Add All</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished">Remove</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation type="unfinished">Remove All</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation type="unfinished">Interval</translation>
    </message>
    <message>
        <source> s</source>
        <translation type="unfinished"> s</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished">Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished">Cancel</translation>
    </message>
    <message>
        <source>Polling Settings</source>
        <translation>Preset Playback Settings</translation>
    </message>
</context>
<context>
    <name>MatrixPollingSettingsWidget</name>
    <message>
        <source>保存场景轮巡参数失败！</source>
        <translation>Failed to save preset playback parameters!</translation>
    </message>
</context>
<context>
    <name>MatrixPollingWidget</name>
    <message>
        <source>Settings</source>
        <translation type="unfinished">Settings</translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished">Start</translation>
    </message>
    <message>
        <source>List Mode</source>
        <translation type="unfinished">List Mode</translation>
    </message>
    <message>
        <source>Icon Mode</source>
        <translation type="unfinished">Icon Mode</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished">Stop</translation>
    </message>
    <message>
        <source>场景列表为空！</source>
        <translation>The preset list is empty!</translation>
    </message>
    <message>
        <source>开启场景轮巡失败！</source>
        <translation>Start preset playback failed!</translation>
    </message>
    <message>
        <source>停止场景轮巡失败！</source>
        <translation>Stop preset playback failed!</translation>
    </message>
</context>
<context>
    <name>MatrixSceneSaveDialog</name>
    <message>
        <source>场景名称：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>保存场景</source>
        <translation>Save Preset</translation>
    </message>
</context>
<context>
    <name>MatrixSceneSaveWidget</name>
    <message>
        <source>场景名称不能为空！</source>
        <translation>The name cannot be empty!</translation>
    </message>
</context>
<context>
    <name>MatrixSceneWidget</name>
    <message>
        <source>Clear</source>
        <translation type="unfinished">Clear</translation>
    </message>
    <message>
        <source>List Mode</source>
        <translation type="unfinished">List Mode</translation>
    </message>
    <message>
        <source>Icon Mode</source>
        <translation type="unfinished">Icon Mode</translation>
    </message>
    <message>
        <source>调用场景</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>是否要删除全部场景？</source>
        <translation>Do you want to clear preset?</translation>
    </message>
    <message>
        <source>清空场景失败！</source>
        <translation>Clear preset failed!</translation>
    </message>
</context>
<context>
    <name>MatrixWindow</name>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>关闭所有</source>
        <translation>Close all</translation>
    </message>
    <message>
        <source>一切所有</source>
        <translation>One to all</translation>
    </message>
    <message>
        <source>一一对应</source>
        <translation>One to one</translation>
    </message>
    <message>
        <source>保存场景</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>切换信号源失败！</source>
        <translation>Switching signal source failed!</translation>
    </message>
    <message>
        <source>关闭输出信号失败！</source>
        <translation>Failed to close the output signal!</translation>
    </message>
    <message>
        <source>调用场景失败！</source>
        <translation>Load preset failed!</translation>
    </message>
    <message>
        <source>请选择信号源！</source>
        <translation>Please select a signal source!</translation>
    </message>
    <message>
        <source>一切所有失败！</source>
        <translation>One switch to all failed!</translation>
    </message>
    <message>
        <source>切换失败！</source>
        <translation>Switch failed!</translation>
    </message>
    <message>
        <source>保存场景失败！</source>
        <translation>Save failed!</translation>
    </message>
    <message>
        <source>上传场景快照失败！</source>
        <translation>Failed to upload preset snapshot!</translation>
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
    <name>ModifyUserRoleDialog</name>
    <message>
        <source>Modify User Role</source>
        <translation>Modify User Role</translation>
    </message>
</context>
<context>
    <name>ModifyUserRoleWidget</name>
    <message>
        <source>User Name:</source>
        <translation>User Name:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Role:</source>
        <translation>Role:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>管理员</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>操作员</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>web操作员</source>
        <translation>Web Operator</translation>
    </message>
    <message>
        <source>User name cannot be empty!</source>
        <translation>User name cannot be empty!</translation>
    </message>
    <message>
        <source>Password cannot be empty!</source>
        <translation>Password cannot be empty!</translation>
    </message>
    <message>
        <source>用户密码校验失败！</source>
        <translation>User password verification failed!</translation>
    </message>
    <message>
        <source>修改用户权限失败！</source>
        <translation>Failed to modify user permissions!</translation>
    </message>
</context>
<context>
    <name>NetWorkWidget</name>
    <message>
        <source>IP Address:</source>
        <translation>IP Address:</translation>
    </message>
    <message>
        <source>Subnet Mask:</source>
        <translation>Subnet Mask:</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>Gateway:</translation>
    </message>
    <message>
        <source>MAC:</source>
        <translation>MAC:</translation>
    </message>
    <message>
        <source>DNS:</source>
        <translation>DNS:</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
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
        <translation>The IP address is different from the default gateway network segment!</translation>
    </message>
    <message>
        <source>修改网络成功！</source>
        <translation>Network modification succeeded!</translation>
    </message>
    <message>
        <source>修改网络失败！</source>
        <translation>Failed to modify the network!</translation>
    </message>
    <message>
        <source>获取网络配置失败！</source>
        <translation>Failed to get network parameters!</translation>
    </message>
</context>
<context>
    <name>OtherSettingsWidget</name>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Select Language:</source>
        <translation>Select Language:</translation>
    </message>
    <message>
        <source>Performance</source>
        <translation>Performance</translation>
    </message>
    <message>
        <source>Play video streaming in editing area</source>
        <translation>Play video streaming in editing area</translation>
    </message>
    <message>
        <source>Save Log</source>
        <translation>Save Log</translation>
    </message>
    <message>
        <source>Save logs to a local file.</source>
        <translation>Save logs to a local file.</translation>
    </message>
    <message>
        <source>重启软件后生效！</source>
        <translation>Restart the software to take effect!</translation>
    </message>
</context>
<context>
    <name>OutputAudioPortWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>操作失败！</source>
        <translation>Operation failed!</translation>
    </message>
</context>
<context>
    <name>PeripheralsWidget</name>
    <message>
        <source>Screen control</source>
        <translation>Screen control</translation>
    </message>
    <message>
        <source>Central control</source>
        <translation>Central control</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>PollingListWidget</name>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>List Mode</source>
        <translation>List Mode</translation>
    </message>
    <message>
        <source>Icon Mode</source>
        <translation>Icon Mode</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>场景列表为空！</source>
        <translation>The preset list is empty!</translation>
    </message>
    <message>
        <source>开启场景轮巡失败！</source>
        <translation>Start preset playback failed!</translation>
    </message>
    <message>
        <source>停止场景轮巡失败！</source>
        <translation>Stop preset playback failed!</translation>
    </message>
</context>
<context>
    <name>PollingSettingsDialog</name>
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
        <source>Interval</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Polling Settings</source>
        <translation>Preset Playback Settings</translation>
    </message>
</context>
<context>
    <name>PollingSettingsWidget</name>
    <message>
        <source>停止场景轮巡失败！</source>
        <translation>Stop preset playback failed!</translation>
    </message>
    <message>
        <source>保存场景轮巡参数失败！</source>
        <translation>Failed to save preset playback parameters!</translation>
    </message>
</context>
<context>
    <name>PreviewCardSettingsWidget</name>
    <message>
        <source>硬件版本：</source>
        <translation>HD:</translation>
    </message>
    <message>
        <source>FPGA版本：</source>
        <translation>FPGA:</translation>
    </message>
    <message>
        <source>MCU版本：</source>
        <translation>MCU:</translation>
    </message>
    <message>
        <source>网络设置</source>
        <translation>Network Settings</translation>
    </message>
    <message>
        <source>获取数据失败！</source>
        <translation>Failed to get data!</translation>
    </message>
    <message>
        <source>IP Address:</source>
        <translation>IP Address:</translation>
    </message>
    <message>
        <source>Subnet Mask:</source>
        <translation>Subnet Mask:</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>Gateway:</translation>
    </message>
    <message>
        <source>MAC:</source>
        <translation>MAC:</translation>
    </message>
    <message>
        <source>TCP Port:</source>
        <translation>TCP Port:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>获取网络配置失败！</source>
        <translation>Failed to get network parameters!</translation>
    </message>
</context>
<context>
    <name>ResetWidget</name>
    <message>
        <source>恢复出厂配置</source>
        <translation>Restore the factory configuration</translation>
    </message>
    <message>
        <source>恢复出厂后，设备的配置将恢复到出厂状态，请慎用！
提示：点击“恢复出厂”按钮后，请将设备断电重启，重启后IP地址变为：192.168.1.250。</source>
        <translation>After the factory reset the device&apos;s configuration returns to its factory state; use with care!
Tip: after clicking &quot;Reset&quot;, power the device off and on again; its IP address then is 192.168.1.250.</translation>
    </message>
    <message>
        <source>恢复出厂</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>重启设备</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>确定要恢复出厂配置吗？</source>
        <translation>Are you sure you want to restore the factory configuration?</translation>
    </message>
    <message>
        <source>恢复出厂配置失败！</source>
        <translation>Factory reset failed!</translation>
    </message>
    <message>
        <source>恢复出厂配置成功，软件即将重启，请将设备断电重启！</source>
        <translation>The factory configuration is restored successfully, and the software will restart soon. Please power off the device and restart it!</translation>
    </message>
    <message>
        <source>确定要重启设备吗？</source>
        <translation>Are you sure you want to restart your device?</translation>
    </message>
    <message>
        <source>重启设备失败！</source>
        <translation>Reboot device failed!</translation>
    </message>
    <message>
        <source>重启设备成功！</source>
        <translation>Reboot the device successfully!</translation>
    </message>
</context>
<context>
    <name>ResolutionManageWidget</name>
    <message>
        <source>分辨率列表</source>
        <translation>Resolution list</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>水平有效像素</source>
        <translation>Horizontal active pixels</translation>
    </message>
    <message>
        <source>垂直有效像素</source>
        <translation>Vertical active pixels</translation>
    </message>
    <message>
        <source>刷新率</source>
        <translation>Refresh rate</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Operate</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>资源超限，操作无效！</source>
        <translation>Resource exceeded limit, operation invalid!</translation>
    </message>
    <message>
        <source>添加分辨率成功！</source>
        <translation>Add resolution successfully!</translation>
    </message>
    <message>
        <source>修改分辨率成功！</source>
        <translation>Modified the resolution successfully!</translation>
    </message>
    <message>
        <source>Are you sure you want to delete!</source>
        <translation>Are you sure you want to delete!</translation>
    </message>
    <message>
        <source>Delete failed!</source>
        <translation>Delete failed!</translation>
    </message>
    <message>
        <source>删除分辨率成功！</source>
        <translation>Deletion successful!</translation>
    </message>
    <message>
        <source>导出分辨率配置</source>
        <translation>Export the resolution configuration</translation>
    </message>
    <message>
        <source>配置文件(*.dat)</source>
        <translation>Configuration File(*.dat)</translation>
    </message>
    <message>
        <source>打开文件失败！</source>
        <translation>Failed to open file!</translation>
    </message>
    <message>
        <source>写入文件失败！</source>
        <translation>Failed to write file!</translation>
    </message>
    <message>
        <source>导出配置文件成功！</source>
        <translation>Export configuration file successfully!</translation>
    </message>
    <message>
        <source>导入分辨率配置</source>
        <translation>Import the resolution configuration</translation>
    </message>
    <message>
        <source>不是有效的配置文件！</source>
        <translation>Not a valid configuration file!</translation>
    </message>
    <message>
        <source>配置文件版本不匹配！</source>
        <translation>Profile version mismatch!</translation>
    </message>
    <message>
        <source>导入分辨率配置文件失败！</source>
        <translation>Failed to import resolution profile!</translation>
    </message>
    <message>
        <source>导入分辨率配置文件成功！</source>
        <translation>Import resolution profile successfully!</translation>
    </message>
</context>
<context>
    <name>SceneCommands</name>
    <message>
        <source>保存场景失败！</source>
        <translation>Save failed!</translation>
    </message>
    <message>
        <source>上传场景快照失败！</source>
        <translation>Failed to upload preset snapshot!</translation>
    </message>
    <message>
        <source>调用场景失败！</source>
        <translation>Load preset failed!</translation>
    </message>
</context>
<context>
    <name>SceneListWidget</name>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>List Mode</source>
        <translation>List Mode</translation>
    </message>
    <message>
        <source>Icon Mode</source>
        <translation>Icon Mode</translation>
    </message>
    <message>
        <source>调用场景</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>删除场景</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>删除场景失败！</source>
        <translation>Failed to delete preset!</translation>
    </message>
    <message>
        <source>是否要删除全部场景？</source>
        <translation>Do you want to clear preset?</translation>
    </message>
    <message>
        <source>名称不能为空！</source>
        <translation>The name cannot be empty!</translation>
    </message>
    <message>
        <source>修改场景名称失败！</source>
        <translation>Failed to change preset name!</translation>
    </message>
</context>
<context>
    <name>SceneRenameDialog</name>
    <message>
        <source>场景名称：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>场景1</source>
        <translation>Preset1</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>重命名场景</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>场景</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
</context>
<context>
    <name>SceneRenameWidget</name>
    <message>
        <source>场景名称不能为空！</source>
        <translation>The name cannot be empty!</translation>
    </message>
</context>
<context>
    <name>SceneSaveDialog</name>
    <message>
        <source>场景名称：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>场景1</source>
        <translation>Preset1</translation>
    </message>
    <message>
        <source>场景编号：</source>
        <translation>No.:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>保存场景</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>SceneSaveWidget</name>
    <message>
        <source>场景</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>场景名称不能为空！</source>
        <translation>The name cannot be empty!</translation>
    </message>
</context>
<context>
    <name>ScreenControlWidget</name>
    <message>
        <source>Screen Control</source>
        <translation>Screen Control</translation>
    </message>
    <message>
        <source>Power On</source>
        <translation>Power On</translation>
    </message>
    <message>
        <source>Power Off</source>
        <translation>Power Off</translation>
    </message>
    <message>
        <source>Protocol:</source>
        <translation>Protocol:</translation>
    </message>
    <message>
        <source>Please set the screen control protocol!</source>
        <translation>Please set the screen control protocol!</translation>
    </message>
    <message>
        <source>Control failed!</source>
        <translation>Control failed!</translation>
    </message>
    <message>
        <source>The screen has been turned on!</source>
        <translation>The screen has been turned on!</translation>
    </message>
    <message>
        <source>The screen has been turned off!</source>
        <translation>The screen has been turned off!</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>ScreenOSDDialog</name>
    <message>
        <source>大屏字幕设置</source>
        <translation>OSD Settings</translation>
    </message>
</context>
<context>
    <name>ScreenOSDWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <source>字幕设置</source>
        <translation>Set OSD</translation>
    </message>
    <message>
        <source>当前字体：</source>
        <translation>Current Font:</translation>
    </message>
    <message>
        <source>选择字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>上传</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>显示设置</source>
        <translation>Parameter settings</translation>
    </message>
    <message>
        <source>滚动速度：</source>
        <translation>Rolling speed:</translation>
    </message>
    <message>
        <source>不滚动</source>
        <translation>Do not scroll</translation>
    </message>
    <message>
        <source>文字颜色：</source>
        <translation>Text color:</translation>
    </message>
    <message>
        <source>选择颜色</source>
        <translation>Choose color</translation>
    </message>
    <message>
        <source>背景颜色：</source>
        <translation>Background color:</translation>
    </message>
    <message>
        <source>背景透明度：</source>
        <translation>Transparency:</translation>
    </message>
    <message>
        <source>设置字幕</source>
        <translation>Set OSD</translation>
    </message>
    <message>
        <source>关闭字幕</source>
        <translation>Close OSD</translation>
    </message>
    <message>
        <source>字体：%1 | 大小：%2</source>
        <translation>Font: %1 | Size: %2</translation>
    </message>
    <message>
        <source>设置字幕参数失败！</source>
        <translation>Failed to set OSD parameters!</translation>
    </message>
    <message>
        <source>设置字幕参数成功！</source>
        <translation>Set OSD parameters successfully!</translation>
    </message>
    <message>
        <source>请填写字幕内容！</source>
        <translation>Please fill in the OSD content!</translation>
    </message>
    <message>
        <source>字幕宽度超出了限制！</source>
        <translation>The subtitle width exceeds the limit!</translation>
    </message>
    <message>
        <source>字幕高度超出了限制！</source>
        <translation>The subtitle height exceeds the limit!</translation>
    </message>
    <message>
        <source>上传字幕失败！</source>
        <translation>Failed to upload OSD!</translation>
    </message>
    <message>
        <source>上传字幕成功！</source>
        <translation>Upload OSD successfully!</translation>
    </message>
    <message>
        <source>关闭字幕失败！</source>
        <translation>Closing OSD failed!</translation>
    </message>
    <message>
        <source>字幕已关闭！</source>
        <translation>OSD closed!</translation>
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
        <translation>Saving clears every preset and window of the device and switches the subtitle off. Continue?</translation>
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
    <name>UpgradeWidget</name>
    <message>
        <source>控制卡</source>
        <translation>Control card </translation>
    </message>
    <message>
        <source>MCU升级</source>
        <translation>MCU</translation>
    </message>
    <message>
        <source>未选择文件</source>
        <translation>No file selected</translation>
    </message>
    <message>
        <source>FPGA升级</source>
        <translation>FPGA</translation>
    </message>
    <message>
        <source>VODA升级</source>
        <translation>VODA</translation>
    </message>
    <message>
        <source>升级</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source>输入卡</source>
        <translation>Input card </translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>强制升级</source>
        <translation>Force upgrade</translation>
    </message>
    <message>
        <source>输出卡</source>
        <translation>Output card </translation>
    </message>
    <message>
        <source>前面板</source>
        <translation>Front panel </translation>
    </message>
    <message>
        <source>前面板升级</source>
        <translation>Front panel upgrade</translation>
    </message>
    <message>
        <source>MCU固件(*.bin)</source>
        <translation>MCU Firmware(*.bin)</translation>
    </message>
    <message>
        <source>FPGA固件(*.bit)</source>
        <translation>FPGA Firmware (*.bit)</translation>
    </message>
    <message>
        <source>VODA固件(*.hex)</source>
        <translation>VODA firmware (*.hex)</translation>
    </message>
    <message>
        <source>升级成功！</source>
        <translation> upgrade successful!</translation>
    </message>
    <message>
        <source>升级失败！</source>
        <translation> upgrade failed!</translation>
    </message>
    <message>
        <source>请选择升级文件！</source>
        <translation>Please select the upgrade file!</translation>
    </message>
    <message>
        <source>请选择要升级的板卡！</source>
        <translation>Please select the card you want to upgrade!</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>Select File</translation>
    </message>
    <message>
        <source>所有文件(*.*)</source>
        <translation>All file (*.*)</translation>
    </message>
</context>
<context>
    <name>UserManageWidget</name>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>User Name</translation>
    </message>
    <message>
        <source>Role</source>
        <translation>Role</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>管理员</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>操作员</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>web操作员</source>
        <translation>Web Operator</translation>
    </message>
    <message>
        <source>Modify Role</source>
        <translation>Modify Role</translation>
    </message>
    <message>
        <source>Modify Password</source>
        <translation>Modify Password</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>资源超限，操作无效！</source>
        <translation>Resource exceeded limit, operation invalid!</translation>
    </message>
    <message>
        <source>添加用户成功！</source>
        <translation>Add User Successful!</translation>
    </message>
    <message>
        <source>修改用户成功！</source>
        <translation>Modify user successfully!</translation>
    </message>
    <message>
        <source>修改密码成功！</source>
        <translation>Password change successful!</translation>
    </message>
    <message>
        <source>Are you sure you want to delete!</source>
        <translation>Are you sure you want to delete!</translation>
    </message>
    <message>
        <source>删除用户成功！</source>
        <translation>Delete user successfully!</translation>
    </message>
    <message>
        <source>Delete failed!</source>
        <translation>Delete failed!</translation>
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
<context>
    <name>VersionWidget</name>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>控制软件：</source>
        <translation>Control software:</translation>
    </message>
    <message>
        <source>服务端版本：</source>
        <translation>Server version:</translation>
    </message>
    <message>
        <source>序列号：</source>
        <translation>Serial number:</translation>
    </message>
    <message>
        <source>高清输入端口数量：</source>
        <translation>High-definition input ports:</translation>
    </message>
    <message>
        <source>高清输出端口数量：</source>
        <translation>High-definition output ports:</translation>
    </message>
    <message>
        <source>4K输入端口数量：</source>
        <translation>4K input ports:</translation>
    </message>
    <message>
        <source>4K输出端口数量：</source>
        <translation>4K output ports:</translation>
    </message>
    <message>
        <source>开窗数量：</source>
        <translation>Maximum windows:</translation>
    </message>
    <message>
        <source>获取设备信息失败！</source>
        <translation>Failed to get device information!</translation>
    </message>
</context>
<context>
    <name>VideoSourceConfigDialog</name>
    <message>
        <source>视频源配置</source>
        <translation>Video source configuration</translation>
    </message>
</context>
<context>
    <name>VideoSourceConfigWidget</name>
    <message>
        <source>名称：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>类型：</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>IP：</source>
        <translation>IP:</translation>
    </message>
    <message>
        <source>用户名：</source>
        <translation>User Name:</translation>
    </message>
    <message>
        <source>密码：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>ONVIF端口：</source>
        <translation>ONVIF port:</translation>
    </message>
    <message>
        <source>媒体端口：</source>
        <translation>Media port:</translation>
    </message>
    <message>
        <source>传输协议：</source>
        <translation>Transmission protocol:</translation>
    </message>
    <message>
        <source>主码流：</source>
        <translation>Main stream:</translation>
    </message>
    <message>
        <source>子码流：</source>
        <translation>Sub stream:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ONVIF搜索失败！</source>
        <translation>ONVIF search failed!</translation>
    </message>
    <message>
        <source>设备名称不能为空！</source>
        <translation>The device name cannot be empty!</translation>
    </message>
    <message>
        <source>IP 地址无效！</source>
        <translation>Invalid IP address!</translation>
    </message>
    <message>
        <source>设备名称超出最大长度！</source>
        <translation>The device name exceeds the maximum length!</translation>
    </message>
</context>
<context>
    <name>VideoSourceManageWidget</name>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>用户名</source>
        <translation>User Name</translation>
    </message>
    <message>
        <source>媒体端口</source>
        <translation>Media port</translation>
    </message>
    <message>
        <source>添加分组</source>
        <translation>Add Group</translation>
    </message>
    <message>
        <source>添加信号源</source>
        <translation>Add video source</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>保存配置</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>更新配置</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>请输入分组名：</source>
        <translation>Please enter the group name:</translation>
    </message>
    <message>
        <source>名称不能为空！</source>
        <translation>The name cannot be empty!</translation>
    </message>
    <message>
        <source>保存视频源失败！</source>
        <translation>Failed to save video source!</translation>
    </message>
    <message>
        <source>保存成功！</source>
        <translation>Save successfully!</translation>
    </message>
    <message>
        <source>获取视频源失败！</source>
        <translation>Failed to get video source!</translation>
    </message>
</context>
</TS>
