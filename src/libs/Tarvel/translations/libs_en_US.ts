<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CanvasSchemeManager</name>
    <message>
        <source>The scheme database cannot be prepared.</source>
        <translation>The scheme database cannot be prepared.</translation>
    </message>
    <message>
        <source>There is no canvas to save.</source>
        <translation>There is no canvas to save.</translation>
    </message>
    <message>
        <source>Scheme %1 could not be saved; the stored scheme is unchanged.</source>
        <translation>Scheme %1 could not be saved; the stored scheme is unchanged.</translation>
    </message>
    <message>
        <source>Scheme %1 could not be deleted.</source>
        <translation>Scheme %1 could not be deleted.</translation>
    </message>
    <message>
        <source>Scheme %1 could not be renamed.</source>
        <translation>Scheme %1 could not be renamed.</translation>
    </message>
</context>
<context>
    <name>SQLCore</name>
    <message>
        <source>The scheme list cannot be read: %1</source>
        <translation>The scheme list cannot be read: %1</translation>
    </message>
    <message>
        <source>A scheme row without a valid id was skipped.</source>
        <translation>A scheme row without a valid id was skipped.</translation>
    </message>
    <message>
        <source>Scheme %1: the name is too long and was skipped.</source>
        <translation>Scheme %1: the name is too long and was skipped.</translation>
    </message>
    <message>
        <source>Scheme %1: the thumbnail size %2 x %3 is out of range; the thumbnail was dropped.</source>
        <translation>Scheme %1: the thumbnail size %2 x %3 is out of range; the thumbnail was dropped.</translation>
    </message>
    <message>
        <source>Scheme %1: the thumbnail holds %2 bytes instead of %3; the thumbnail was dropped.</source>
        <translation>Scheme %1: the thumbnail holds %2 bytes instead of %3; the thumbnail was dropped.</translation>
    </message>
    <message>
        <source>Scheme %1: the thumbnail cannot be read.</source>
        <translation>Scheme %1: the thumbnail cannot be read.</translation>
    </message>
    <message>
        <source>Scheme %1: the thumbnail size is damaged; the thumbnail was dropped.</source>
        <translation>Scheme %1: the thumbnail size is damaged; the thumbnail was dropped.</translation>
    </message>
    <message>
        <source>Scheme %1 is stored twice; only the first row was kept.</source>
        <translation>Scheme %1 is stored twice; only the first row was kept.</translation>
    </message>
    <message>
        <source>There is no canvas to open the scheme on.</source>
        <translation>There is no canvas to open the scheme on.</translation>
    </message>
    <message>
        <source>Scheme %1 cannot be read: %2</source>
        <translation>Scheme %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>Node row %1 has no valid id or type and was skipped.</source>
        <translation>Node row %1 has no valid id or type and was skipped.</translation>
    </message>
    <message>
        <source>Node %1 is missing its name or data, or they are too large; it was skipped.</source>
        <translation>Node %1 is missing its name or data, or they are too large; it was skipped.</translation>
    </message>
    <message>
        <source>Node %1 (%2) has the unknown type %3 and was skipped.</source>
        <translation>Node %1 (%2) has the unknown type %3 and was skipped.</translation>
    </message>
    <message>
        <source>Node %1 (%2) could not get an item id and was skipped.</source>
        <translation>Node %1 (%2) could not get an item id and was skipped.</translation>
    </message>
    <message>
        <source>Node %1 (%2) holds damaged data and was loaded with default values.</source>
        <translation>Node %1 (%2) holds damaged data and was loaded with default values.</translation>
    </message>
    <message>
        <source>Node %1 (%2) has no item id of its own; it was given the id %3.</source>
        <translation>Node %1 (%2) has no item id of its own; it was given the id %3.</translation>
    </message>
</context>
<context>
    <name>UICanvasEllipseItem</name>
    <message>
        <source>Item Attribute</source>
        <translation>Item Attribute</translation>
    </message>
    <message>
        <source>Is Rounded: </source>
        <translation>Is Rounded: </translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>Is Fill Color: </translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>Fill Color: </translation>
    </message>
    <message>
        <source>Show OutLine: </source>
        <translation>Show OutLine: </translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>OutLine Width: </translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>OutLine Color: </translation>
    </message>
</context>
<context>
    <name>UICanvasImageItem</name>
    <message>
        <source>Image Attribute</source>
        <translation>Image Attribute</translation>
    </message>
    <message>
        <source>Image Path: </source>
        <translation>Image Path: </translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>Open Image File</source>
        <translation>Open Image File</translation>
    </message>
    <message>
        <source>Image Files (*.bmp *.png *.jpg)</source>
        <translation>Image Files (*.bmp *.png *.jpg)</translation>
    </message>
</context>
<context>
    <name>UICanvasItemBase</name>
    <message>
        <source>Base Attribute</source>
        <translation>Base Attribute</translation>
    </message>
    <message>
        <source>X Postion: </source>
        <translation>X Position: </translation>
    </message>
    <message>
        <source>Y Postion: </source>
        <translation>Y Position: </translation>
    </message>
    <message>
        <source>Z Postion: </source>
        <translation>Z Position: </translation>
    </message>
    <message>
        <source>Width: </source>
        <translation>Width: </translation>
    </message>
    <message>
        <source>Height: </source>
        <translation>Height: </translation>
    </message>
</context>
<context>
    <name>UICanvasPathItem</name>
    <message>
        <source>Item Attribute</source>
        <translation>Item Attribute</translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>OutLine Width: </translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>OutLine Color: </translation>
    </message>
</context>
<context>
    <name>UICanvasRectItem</name>
    <message>
        <source>Item Attribute</source>
        <translation>Item Attribute</translation>
    </message>
    <message>
        <source>Is Rounded: </source>
        <translation>Is Rounded: </translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>Is Fill Color: </translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>Fill Color: </translation>
    </message>
    <message>
        <source>Show OutLine: </source>
        <translation>Show OutLine: </translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>OutLine Width: </translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>OutLine Color: </translation>
    </message>
</context>
<context>
    <name>UICanvasScene</name>
    <message>
        <source>Width: </source>
        <translation>Width: </translation>
    </message>
    <message>
        <source>Height: </source>
        <translation>Height: </translation>
    </message>
    <message>
        <source>X Zoom: </source>
        <translation>X Zoom: </translation>
    </message>
    <message>
        <source>Y Zoom: </source>
        <translation>Y Zoom: </translation>
    </message>
</context>
<context>
    <name>UICanvasScreenItem</name>
    <message>
        <source>Is Rounded: </source>
        <translation>Is Rounded: </translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>Is Fill Color: </translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>Fill Color: </translation>
    </message>
    <message>
        <source>Show OutLine: </source>
        <translation>Show OutLine: </translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>OutLine Width: </translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>OutLine Color: </translation>
    </message>
</context>
<context>
    <name>UICanvasTextItem</name>
    <message>
        <source>Text: </source>
        <translation>Text: </translation>
    </message>
    <message>
        <source>Font Size: </source>
        <translation>Font Size: </translation>
    </message>
    <message>
        <source>Pen Size: </source>
        <translation>Pen Size: </translation>
    </message>
    <message>
        <source>Text Color: </source>
        <translation>Text Color: </translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>Is Fill Color: </translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>Fill Color: </translation>
    </message>
</context>
<context>
    <name>UICanvasVirtualScreenItem</name>
    <message>
        <source>Is Rounded: </source>
        <translation>Is Rounded: </translation>
    </message>
    <message>
        <source>Is Fill Color: </source>
        <translation>Is Fill Color: </translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>Fill Color: </translation>
    </message>
    <message>
        <source>Show OutLine: </source>
        <translation>Show OutLine: </translation>
    </message>
    <message>
        <source>OutLine Width: </source>
        <translation>OutLine Width: </translation>
    </message>
    <message>
        <source>OutLine Color: </source>
        <translation>OutLine Color: </translation>
    </message>
</context>
<context>
    <name>UICanvasWindowItem</name>
    <message>
        <source>Is Fill Color: </source>
        <translation>Is Fill Color: </translation>
    </message>
    <message>
        <source>Fill Color: </source>
        <translation>Fill Color: </translation>
    </message>
    <message>
        <source>[InValid Signal]</source>
        <translation>[InValid Signal]</translation>
    </message>
    <message>
        <source>[No Signal]</source>
        <translation>[No Signal]</translation>
    </message>
    <message>
        <source>No.:</source>
        <translation>No.:</translation>
    </message>
    <message>
        <source>Layer:</source>
        <translation>Layer:</translation>
    </message>
    <message>
        <source>Pos:</source>
        <translation>Pos:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>MoveTop</source>
        <translation>Move to top</translation>
    </message>
    <message>
        <source>MoveBottom</source>
        <translation>Move to bottom</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>UINodeTreeViewModel</name>
    <message>
        <source>CanvasNode</source>
        <translation>CanvasNode</translation>
    </message>
</context>
<context>
    <name>UINodeTreeWidget</name>
    <message>
        <source>Search Node:</source>
        <translation>Search Node:</translation>
    </message>
</context>
<context>
    <name>UndoCmdCore</name>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
</context>
</TS>
