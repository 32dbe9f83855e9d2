<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The words of Qt's print dialog that Qt's own Japanese translation (qtbase_ja.qm of Qt 6.4) lacks, each in the context Qt asks for it. -->
<TS version="2.1" language="ja_JP">
<context>
    <name>QPrintDialog</name>
    <message>
        <source>Invalid Pages Definition</source>
        <translation>ページの指定が正しくありません</translation>
    </message>
    <message>
        <source>%1 does not follow the correct syntax. Please use &apos;,&apos; to separate ranges and pages, &apos;-&apos; to define ranges and make sure ranges do not intersect with each other.</source>
        <translation>%1 は正しい書き方ではありません。ページと範囲は「,」で区切り、範囲は「-」でつなぎ（例: 3,5-7,9）、範囲どうしが重ならないようにしてください。</translation>
    </message>
    <message>
        <source>Page Setup Conflicts</source>
        <translation>ページ設定が食い違っています</translation>
    </message>
    <message>
        <source>Advanced Option Conflicts</source>
        <translation>詳細設定が食い違っています</translation>
    </message>
    <message>
        <source>Duplex Settings Conflicts</source>
        <translation>両面印刷の設定が食い違っています</translation>
    </message>
    <message>
        <source>There are conflicts in some options. Please fix them.</source>
        <translation>食い違っている設定があります。直してください。</translation>
    </message>
</context>
<context>
    <name>QPrintPropertiesWidget</name>
    <message>
        <source>Advanced</source>
        <translation>詳細設定</translation>
    </message>
    <message>
        <source>There are conflicts in some options. Please fix them.</source>
        <translation>食い違っている設定があります。直してください。</translation>
    </message>
</context>
<context>
    <name>QPrintSettingsOutput</name>
    <message>
        <source>Pages</source>
        <translation>ページ指定</translation>
    </message>
    <message>
        <source>Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.</source>
        <translation>ページや範囲を「,」で区切って書きます。範囲は二つの数を「-」でつなぎます。例: 3,5-7,9 で 3、5、6、7、9 ページを印刷します。</translation>
    </message>
    <message>
        <source>Double Sided Printing</source>
        <translation>両面印刷</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>しない</translation>
    </message>
    <message>
        <source>Long side binding</source>
        <translation>長辺とじ</translation>
    </message>
    <message>
        <source>Short side binding</source>
        <translation>短辺とじ</translation>
    </message>
</context>
</TS>
