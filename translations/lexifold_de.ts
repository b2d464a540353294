<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>lexifold::TfrmMain</name>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Save translated</source>
        <translation>Übersetzung speichern</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Aktionen</translation>
    </message>
    <message>
        <source>Scan for files</source>
        <translation>Nach Dateien suchen</translation>
    </message>
    <message>
        <source>Extract Phrases</source>
        <translation>Phrasen extrahieren</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>Übersetzung</translation>
    </message>
    <message>
        <source>Auto translate</source>
        <translation>Automatisch übersetzen</translation>
    </message>
    <message>
        <source>Search for word</source>
        <translation>Wort suchen</translation>
    </message>
    <message>
        <source>Autosave after translation</source>
        <translation>Nach dem Übersetzen automatisch speichern</translation>
    </message>
    <message>
        <source>Translate after loading</source>
        <translation>Nach dem Laden übersetzen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Delete all</source>
        <translation>Alle löschen</translation>
    </message>
    <message>
        <source>Import to dictionary...</source>
        <translation>In das Wörterbuch importieren...</translation>
    </message>
    <message>
        <source>Add new phrases from file...</source>
        <translation>Neue Phrasen aus Datei hinzufügen...</translation>
    </message>
    <message>
        <source>Fill the gaps</source>
        <translation>Lücken füllen</translation>
    </message>
    <message>
        <source>Edit phrases</source>
        <translation>Phrasen bearbeiten</translation>
    </message>
</context>
</TS>
