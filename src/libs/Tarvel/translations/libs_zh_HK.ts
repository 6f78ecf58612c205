<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_HK">
<context>
    <name>CanvasSchemeManager</name>
    <message>
        <source>The scheme database cannot be prepared.</source>
        <translation>方案數據庫無法初始化。</translation>
    </message>
    <message>
        <source>There is no canvas to save.</source>
        <translation>沒有可保存的畫布。</translation>
    </message>
    <message>
        <source>Scheme %1 could not be saved; the stored scheme is unchanged.</source>
        <translation>方案%1保存失敗，已保存的方案保持不變。</translation>
    </message>
    <message>
        <source>Scheme %1 could not be deleted.</source>
        <translation>方案%1刪除失敗。</translation>
    </message>
    <message>
        <source>Scheme %1 could not be renamed.</source>
        <translation>方案%1重命名失敗。</translation>
    </message>
</context>
<context>
    <name>SQLCore</name>
    <message>
        <source>The scheme list cannot be read: %1</source>
        <translation>無法讀取方案列表：%1</translation>
    </message>
    <message>
        <source>A scheme row without a valid id was skipped.</source>
        <translation>已跳過一條沒有有效編號的方案記錄。</translation>
    </message>
    <message>
        <source>Scheme %1: the name is too long and was skipped.</source>
        <translation>方案%1：名稱過長，已跳過。</translation>
    </message>
    <message>
        <source>Scheme %1: the thumbnail size %2 x %3 is out of range; the thumbnail was dropped.</source>
        <translation>方案%1：縮略圖尺寸%2 x %3超出範圍，已丟棄縮略圖。</translation>
    </message>
    <message>
        <source>Scheme %1: the thumbnail holds %2 bytes instead of %3; the thumbnail was dropped.</source>
        <translation>方案%1：縮略圖為%2字節而非%3字節，已丟棄縮略圖。</translation>
    </message>
    <message>
        <source>Scheme %1: the thumbnail cannot be read.</source>
        <translation>方案%1：無法讀取縮略圖。</translation>
    </message>
    <message>
        <source>Scheme %1: the thumbnail size is damaged; the thumbnail was dropped.</source>
        <translation>方案%1：縮略圖尺寸已損壞，已丟棄縮略圖。</translation>
    </message>
    <message>
        <source>Scheme %1 is stored twice; only the first row was kept.</source>
        <translation>方案%1重複存儲，僅保留第一條記錄。</translation>
    </message>
    <message>
        <source>There is no canvas to open the scheme on.</source>
        <translation>沒有可打開方案的畫布。</translation>
    </message>
    <message>
        <source>Scheme %1 cannot be read: %2</source>
        <translation>無法讀取方案%1：%2</translation>
    </message>
    <message>
        <source>Node row %1 has no valid id or type and was skipped.</source>
        <translation>節點記錄%1沒有有效的編號或類型，已跳過。</translation>
    </message>
    <message>
        <source>Node %1 is missing its name or data, or they are too large; it was skipped.</source>
        <translation>節點%1缺少名稱或數據，或其過大，已跳過。</translation>
    </message>
    <message>
        <source>Node %1 (%2) has the unknown type %3 and was skipped.</source>
        <translation>節點%1（%2）的類型%3未知，已跳過。</translation>
    </message>
    <message>
        <source>Node %1 (%2) could not get an item id and was skipped.</source>
        <translation>節點%1（%2）無法獲取圖元編號，已跳過。</translation>
    </message>
    <message>
        <source>Node %1 (%2) holds damaged data and was loaded with default values.</source>
        <translation>節點%1（%2）的數據已損壞，已按默認值加載。</translation>
    </message>
    <message>
        <source>Node %1 (%2) has no item id of its own; it was given the id %3.</source>
        <translation>節點%1（%2）沒有自己的圖元編號，已分配編號%3。</translation>
    </message>
</context>
<context>
    <name>UICanvasEllipseItem</name>
    <message>
        <source>Item Attribute</source>
        <translation>圖元屬性</translation>
    </message>
    <message>
        <source>Is Rounded: </source>
        <translation>寬高相等：</translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>是否填充：</translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>填充顏色：</translation>
    </message>
    <message>
        <source>Show OutLine: </source>
        <translation>顯示邊框：</translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>邊框寬度：</translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>邊框顏色：</translation>
    </message>
</context>
<context>
    <name>UICanvasImageItem</name>
    <message>
        <source>Image Attribute</source>
        <translation>圖片屬性</translation>
    </message>
    <message>
        <source>Image Path: </source>
        <translation>圖片路徑：</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>瀏覽</translation>
    </message>
    <message>
        <source>Open Image File</source>
        <translation>打開圖片文件</translation>
    </message>
    <message>
        <source>Image Files (*.bmp *.png *.jpg)</source>
        <translation>圖片文件 (*.bmp *.png *.jpg)</translation>
    </message>
</context>
<context>
    <name>UICanvasItemBase</name>
    <message>
        <source>Base Attribute</source>
        <translation>基本屬性</translation>
    </message>
    <message>
        <source>X Postion: </source>
        <translation>X座標：</translation>
    </message>
    <message>
        <source>Y Postion: </source>
        <translation>Y座標：</translation>
    </message>
    <message>
        <source>Z Postion: </source>
        <translation>Z座標：</translation>
    </message>
    <message>
        <source>Width: </source>
        <translation>寬：</translation>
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
        <translation>圖元屬性</translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>邊框寬度：</translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>邊框顏色：</translation>
    </message>
</context>
<context>
    <name>UICanvasRectItem</name>
    <message>
        <source>Item Attribute</source>
        <translation>圖元屬性</translation>
    </message>
    <message>
        <source>Is Rounded: </source>
        <translation>寬高相等：</translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>是否填充：</translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>填充顏色：</translation>
    </message>
    <message>
        <source>Show OutLine: </source>
        <translation>顯示邊框：</translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>邊框寬度：</translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>邊框顏色：</translation>
    </message>
</context>
<context>
    <name>UICanvasScene</name>
    <message>
        <source>Width: </source>
        <translation>寬：</translation>
    </message>
    <message>
        <source>Height: </source>
        <translation>高：</translation>
    </message>
    <message>
        <source>X Zoom: </source>
        <translation>X縮放：</translation>
    </message>
    <message>
        <source>Y Zoom: </source>
        <translation>Y縮放：</translation>
    </message>
</context>
<context>
    <name>UICanvasScreenItem</name>
    <message>
        <source>Is Rounded: </source>
        <translation>寬高相等：</translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>是否填充：</translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>填充顏色：</translation>
    </message>
    <message>
        <source>Show OutLine: </source>
        <translation>顯示邊框：</translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>邊框寬度：</translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>邊框顏色：</translation>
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
        <translation>字號：</translation>
    </message>
    <message>
        <source>Pen Size: </source>
        <translation>畫筆大小：</translation>
    </message>
    <message>
        <source>Text Color: </source>
        <translation>文字顏色：</translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>是否填充：</translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>填充顏色：</translation>
    </message>
</context>
<context>
    <name>UICanvasVirtualScreenItem</name>
    <message>
        <source>Is Rounded: </source>
        <translation>寬高相等：</translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>是否填充：</translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>填充顏色：</translation>
    </message>
    <message>
        <source>Show OutLine: </source>
        <translation>顯示邊框：</translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>邊框寬度：</translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>邊框顏色：</translation>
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
        <translation>填充顏色：</translation>
    </message>
    <message>
        <source>[InValid Signal]</source>
        <translation>無效源</translation>
    </message>
    <message>
        <source>[No Signal]</source>
        <translation>無信號</translation>
    </message>
    <message>
        <source>No.:</source>
        <translation>窗口標誌：</translation>
    </message>
    <message>
        <source>Layer:</source>
        <translation>窗口圖層：</translation>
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
        <translation>置頂</translation>
    </message>
    <message>
        <source>MoveBottom</source>
        <translation>置底</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>UINodeTreeViewModel</name>
    <message>
        <source>CanvasNode</source>
        <translation>畫布節點</translation>
    </message>
</context>
<context>
    <name>UINodeTreeWidget</name>
    <message>
        <source>Search Node:</source>
        <translation>搜索節點：</translation>
    </message>
</context>
<context>
    <name>UndoCmdCore</name>
    <message>
        <source>Undo</source>
        <translation>撤銷</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
</context>
</TS>
