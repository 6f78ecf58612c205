<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>SampleTexts</name>
    <message>
        <source>网络设置</source>
        <translation>网络设置</translation>
    </message>
    <message>
        <source>保存场景失败！</source>
        <translation>保存场景失败！</translation>
    </message>
    <message>
        <source>User name cannot be empty!</source>
        <translation>用户名不能为空！</translation>
    </message>
    <message numerus="yes">
        <source>%n 个窗口</source>
        <translation>
            <numerusform>%n 个窗口</numerusform>
        </translation>
    </message>
</context>
</TS>
