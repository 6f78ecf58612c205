<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CanvasSchemeManager</name>
    <message>
        <source>The scheme database cannot be prepared.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no canvas to save.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scheme %1 could not be saved; the stored scheme is unchanged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scheme %1 could not be deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scheme %1 could not be renamed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SQLCore</name>
    <message>
        <source>The scheme list cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A scheme row without a valid id was skipped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scheme %1: the name is too long and was skipped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scheme %1: the thumbnail size %2 x %3 is out of range; the thumbnail was dropped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scheme %1: the thumbnail holds %2 bytes instead of %3; the thumbnail was dropped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scheme %1: the thumbnail cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scheme %1: the thumbnail size is damaged; the thumbnail was dropped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scheme %1 is stored twice; only the first row was kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no canvas to open the scheme on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scheme %1 cannot be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Node row %1 has no valid id or type and was skipped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Node %1 is missing its name or data, or they are too large; it was skipped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Node %1 (%2) has the unknown type %3 and was skipped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Node %1 (%2) could not get an item id and was skipped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Node %1 (%2) repeats an item id; it was given the id %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Node %1 (%2) holds damaged data and was loaded with default values.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
