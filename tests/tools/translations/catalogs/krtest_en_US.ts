<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>SampleTexts</name>
    <message>
        <source>网络设置</source>
        <translation>Network Settings</translation>
    </message>
    <message>
        <source>保存场景失败！</source>
        <translation>Failed to save the scene!</translation>
    </message>
    <message>
        <source>User name cannot be empty!</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n 个窗口</source>
        <translation>
            <numerusform>%n window</numerusform>
            <numerusform>%n windows</numerusform>
        </translation>
    </message>
</context>
</TS>
