<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CanvasSchemeManager</name>
    <message>
        <source>The scheme database cannot be prepared.</source>
        <translation>方案数据库无法初始化。</translation>
    </message>
    <message>
        <source>There is no canvas to save.</source>
        <translation>没有可保存的画布。</translation>
    </message>
    <message>
        <source>Scheme %1 could not be saved; the stored scheme is unchanged.</source>
        <translation>方案%1保存失败，已保存的方案保持不变。</translation>
    </message>
    <message>
        <source>Scheme %1 could not be deleted.</source>
        <translation>方案%1删除失败。</translation>
    </message>
    <message>
        <source>Scheme %1 could not be renamed.</source>
        <translation>方案%1重命名失败。</translation>
    </message>
</context>
<context>
    <name>SQLCore</name>
    <message>
        <source>The scheme list cannot be read: %1</source>
        <translation>无法读取方案列表：%1</translation>
    </message>
    <message>
        <source>A scheme row without a valid id was skipped.</source>
        <translation>已跳过一条没有有效编号的方案记录。</translation>
    </message>
    <message>
        <source>Scheme %1: the name is too long and was skipped.</source>
        <translation>方案%1：名称过长，已跳过。</translation>
    </message>
    <message>
        <source>Scheme %1: the thumbnail size %2 x %3 is out of range; the thumbnail was dropped.</source>
        <translation>方案%1：缩略图尺寸%2 x %3超出范围，已丢弃缩略图。</translation>
    </message>
    <message>
        <source>Scheme %1: the thumbnail holds %2 bytes instead of %3; the thumbnail was dropped.</source>
        <translation>方案%1：缩略图为%2字节而非%3字节，已丢弃缩略图。</translation>
    </message>
    <message>
        <source>Scheme %1: the thumbnail cannot be read.</source>
        <translation>方案%1：无法读取缩略图。</translation>
    </message>
    <message>
        <source>Scheme %1: the thumbnail size is damaged; the thumbnail was dropped.</source>
        <translation>方案%1：缩略图尺寸已损坏，已丢弃缩略图。</translation>
    </message>
    <message>
        <source>Scheme %1 is stored twice; only the first row was kept.</source>
        <translation>方案%1重复存储，仅保留第一条记录。</translation>
    </message>
    <message>
        <source>There is no canvas to open the scheme on.</source>
        <translation>没有可打开方案的画布。</translation>
    </message>
    <message>
        <source>Scheme %1 cannot be read: %2</source>
        <translation>无法读取方案%1：%2</translation>
    </message>
    <message>
        <source>Node row %1 has no valid id or type and was skipped.</source>
        <translation>节点记录%1没有有效的编号或类型，已跳过。</translation>
    </message>
    <message>
        <source>Node %1 is missing its name or data, or they are too large; it was skipped.</source>
        <translation>节点%1缺少名称或数据，或其过大，已跳过。</translation>
    </message>
    <message>
        <source>Node %1 (%2) has the unknown type %3 and was skipped.</source>
        <translation>节点%1（%2）的类型%3未知，已跳过。</translation>
    </message>
    <message>
        <source>Node %1 (%2) could not get an item id and was skipped.</source>
        <translation>节点%1（%2）无法获取图元编号，已跳过。</translation>
    </message>
    <message>
        <source>Node %1 (%2) holds damaged data and was loaded with default values.</source>
        <translation>节点%1（%2）的数据已损坏，已按默认值加载。</translation>
    </message>
    <message>
        <source>Node %1 (%2) has no item id of its own; it was given the id %3.</source>
        <translation>节点%1（%2）没有自己的图元编号，已分配编号%3。</translation>
    </message>
</context>
<context>
    <name>UICanvasEllipseItem</name>
    <message>
        <source>Item Attribute</source>
        <translation>图元属性</translation>
    </message>
    <message>
        <source>Is Rounded: </source>
        <translation>宽高相等：</translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>是否填充：</translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>填充颜色：</translation>
    </message>
    <message>
        <source>Show OutLine: </source>
        <translation>显示边框：</translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>边框宽度：</translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>边框颜色：</translation>
    </message>
</context>
<context>
    <name>UICanvasImageItem</name>
    <message>
        <source>Image Attribute</source>
        <translation>图片属性</translation>
    </message>
    <message>
        <source>Image Path: </source>
        <translation>图片路径：</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Open Image File</source>
        <translation>打开图片文件</translation>
    </message>
    <message>
        <source>Image Files (*.bmp *.png *.jpg)</source>
        <translation>图片文件 (*.bmp *.png *.jpg)</translation>
    </message>
</context>
<context>
    <name>UICanvasItemBase</name>
    <message>
        <source>Base Attribute</source>
        <translation>基本属性</translation>
    </message>
    <message>
        <source>X Postion: </source>
        <translation>X坐标：</translation>
    </message>
    <message>
        <source>Y Postion: </source>
        <translation>Y坐标：</translation>
    </message>
    <message>
        <source>Z Postion: </source>
        <translation>Z坐标：</translation>
    </message>
    <message>
        <source>Width: </source>
        <translation>宽：</translation>
    </message>
    <message>
        <source>Height: </source>
        <translation>高：</translation>
    </message>
</context>
<context>
    <name>UICanvasPathItem</name>
    <message>
        <source>Item Attribute</source>
        <translation>图元属性</translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>边框宽度：</translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>边框颜色：</translation>
    </message>
</context>
<context>
    <name>UICanvasRectItem</name>
    <message>
        <source>Item Attribute</source>
        <translation>图元属性</translation>
    </message>
    <message>
        <source>Is Rounded: </source>
        <translation>宽高相等：</translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>是否填充：</translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>填充颜色：</translation>
    </message>
    <message>
        <source>Show OutLine: </source>
        <translation>显示边框：</translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>边框宽度：</translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>边框颜色：</translation>
    </message>
</context>
<context>
    <name>UICanvasScene</name>
    <message>
        <source>Width: </source>
        <translation>宽：</translation>
    </message>
    <message>
        <source>Height: </source>
        <translation>高：</translation>
    </message>
    <message>
        <source>X Zoom: </source>
        <translation>X缩放：</translation>
    </message>
    <message>
        <source>Y Zoom: </source>
        <translation>Y缩放：</translation>
    </message>
</context>
<context>
    <name>UICanvasScreenItem</name>
    <message>
        <source>Is Rounded: </source>
        <translation>宽高相等：</translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>是否填充：</translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>填充颜色：</translation>
    </message>
    <message>
        <source>Show OutLine: </source>
        <translation>显示边框：</translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>边框宽度：</translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>边框颜色：</translation>
    </message>
</context>
<context>
    <name>UICanvasTextItem</name>
    <message>
        <source>Text: </source>
        <translation>文本：</translation>
    </message>
    <message>
        <source>Font Size: </source>
        <translation>字号：</translation>
    </message>
    <message>
        <source>Pen Size: </source>
        <translation>画笔大小：</translation>
    </message>
    <message>
        <source>Text Color: </source>
        <translation>文字颜色：</translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>是否填充：</translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>填充颜色：</translation>
    </message>
</context>
<context>
    <name>UICanvasVirtualScreenItem</name>
    <message>
        <source>Is Rounded: </source>
        <translation>宽高相等：</translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>是否填充：</translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>填充颜色：</translation>
    </message>
    <message>
        <source>Show OutLine: </source>
        <translation>显示边框：</translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>边框宽度：</translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>边框颜色：</translation>
    </message>
</context>
<context>
    <name>UICanvasWindowItem</name>
    <message>
        <source>Is Fill Color: </source>
        <translation>是否填充：</translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>填充颜色：</translation>
    </message>
    <message>
        <source>[InValid Signal]</source>
        <translation>无效源</translation>
    </message>
    <message>
        <source>[No Signal]</source>
        <translation>无信号</translation>
    </message>
    <message>
        <source>No.:</source>
        <translation>窗口标志：</translation>
    </message>
    <message>
        <source>Layer:</source>
        <translation>窗口图层：</translation>
    </message>
    <message>
        <source>Pos:</source>
        <translation>窗口位置：</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>窗口大小：</translation>
    </message>
    <message>
        <source>MoveTop</source>
        <translation>置顶</translation>
    </message>
    <message>
        <source>MoveBottom</source>
        <translation>置底</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>UINodeTreeViewModel</name>
    <message>
        <source>CanvasNode</source>
        <translation>画布节点</translation>
    </message>
</context>
<context>
    <name>UINodeTreeWidget</name>
    <message>
        <source>Search Node:</source>
        <translation>搜索节点：</translation>
    </message>
</context>
<context>
    <name>UndoCmdCore</name>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
</context>
</TS>
