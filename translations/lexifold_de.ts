<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>TCliText</name>
    <message>
        <source>
lexifold-cli COMMAND --help tells more of each.
</source>
        <translation>
lexifold-cli BEFEHL --help sagt mehr über jeden.
</translation>
    </message>
    <message>
        <source>--lang needs a language, e.g. --lang de</source>
        <translation>--lang braucht eine Sprache, z. B. --lang de</translation>
    </message>
    <message>
        <source>--database needs a file name</source>
        <translation>--database braucht einen Dateinamen</translation>
    </message>
    <message>
        <source>unknown option %1 (see: lexifold-cli --help)</source>
        <translation>unbekannte Option %1 (siehe: lexifold-cli --help)</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot; (see: lexifold-cli --help)</source>
        <translation>unbekannter Befehl „%1“ (siehe: lexifold-cli --help)</translation>
    </message>
    <message>
        <source>Usage: lexifold-cli [--database FILE] [--lang LANGUAGE] [--json] COMMAND [ARGUMENTS]
Lexifold&apos;s commands without a window, on the desktop program&apos;s database (or FILE).
PROJECT is a project&apos;s id or exact name; FILE-ID a file&apos;s id (see: files PROJECT).
Listings are tab-separated with a header line; --json prints a JSON array instead.
Exit status: 0 done, 1 nothing found (try) or problems found (check), 2 a usage error or a failure.

Commands:
</source>
        <translation>Aufruf: lexifold-cli [--database DATEI] [--lang SPRACHE] [--json] BEFEHL [ARGUMENTE]
Die Befehle von Lexifold ohne Fenster, auf der Datenbank des Desktop-Programms (oder DATEI).
PROJECT ist die ID oder der genaue Name eines Projekts, FILE-ID die ID einer Datei (siehe: files PROJECT).
Listen sind durch Tabulatoren getrennt, mit einer Kopfzeile; --json gibt stattdessen ein JSON-Array aus.
Exit-Status: 0 erledigt, 1 nichts gefunden (try) oder Probleme gefunden (check), 2 ein Aufruffehler oder ein Fehlschlag.

Befehle:
</translation>
    </message>
</context>
<context>
    <name>TUndoDeleteAll</name>
    <message>
        <source>Delete all</source>
        <translation>Alle löschen</translation>
    </message>
</context>
<context>
    <name>TUndoFieldEdit</name>
    <message>
        <source>edit of phrase %1</source>
        <translation>Bearbeitung der Phrase %1</translation>
    </message>
</context>
<context>
    <name>lexifold::TDBNavigator</name>
    <message>
        <source>First</source>
        <translation>Erster</translation>
    </message>
    <message>
        <source>Prior</source>
        <translation>Vorheriger</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächster</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Letzter</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Post</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Delete record?</source>
        <translation>Datensatz löschen?</translation>
    </message>
</context>
<context>
    <name>lexifold::TExtractionPage</name>
    <message>
        <source> Phrase extract criteria</source>
        <translation> Kriterien der Phrasenextraktion</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Exec r.e. for input string</source>
        <translation>Reg. Ausdruck auf den Eingabetext anwenden</translation>
    </message>
    <message>
        <source>Exec from last match</source>
        <translation>Ab dem letzten Treffer weitersuchen</translation>
    </message>
    <message>
        <source>Load from file</source>
        <translation>Aus Datei laden</translation>
    </message>
    <message>
        <source>Reg Expression Name:</source>
        <translation>Name des reg. Ausdrucks:</translation>
    </message>
    <message>
        <source>Reg Expression:</source>
        <translation>Reg. Ausdruck:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>Subexpressions:</source>
        <translation>Teilausdrücke:</translation>
    </message>
    <message>
        <source>Reg. expr. found:</source>
        <translation>Gefunden (reg. Ausdruck):</translation>
    </message>
    <message>
        <source>Script for test:</source>
        <translation>Testskript:</translation>
    </message>
    <message>
        <source>First</source>
        <translation>Erster</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächster</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
</context>
<context>
    <name>lexifold::TFindBox</name>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Find what:</source>
        <translation>Suchen nach:</translation>
    </message>
    <message>
        <source>Find Next</source>
        <translation>Weitersuchen</translation>
    </message>
</context>
<context>
    <name>lexifold::TGridFindBox</name>
    <message>
        <source>token, original or translation</source>
        <translation>Token, Original oder Übersetzung</translation>
    </message>
    <message>
        <source>Finds a phrase in the grid (letter case ignored): Enter finds the next one, Shift+Enter the previous one</source>
        <translation>Sucht eine Phrase in der Tabelle (ohne Beachtung der Groß-/Kleinschreibung): Enter findet die nächste, Umschalt+Enter die vorige</translation>
    </message>
    <message>
        <source>Find previous</source>
        <translation>Vorige suchen</translation>
    </message>
    <message>
        <source>Find next</source>
        <translation>Nächste suchen</translation>
    </message>
    <message>
        <source>Fin&amp;d:</source>
        <translation>&amp;Suchen:</translation>
    </message>
</context>
<context>
    <name>lexifold::TMainPage</name>
    <message>
        <source>Use token</source>
        <translation>Token verwenden</translation>
    </message>
    <message>
        <source>Translate</source>
        <translation>Übersetzen</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>Token</translation>
    </message>
    <message>
        <source>Original Phrase</source>
        <translation>Originalphrase</translation>
    </message>
    <message>
        <source>Translated Pharse</source>
        <translation>Übersetzte Phrase</translation>
    </message>
    <message>
        <source>All phrases</source>
        <translation>Alle Phrasen</translation>
    </message>
    <message>
        <source>Which phrases the grid shows</source>
        <translation>Welche Phrasen die Tabelle zeigt</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>No file chosen</source>
        <translation>Keine Datei gewählt</translation>
    </message>
    <message>
        <source>%1: 1 phrase</source>
        <translation>%1: 1 Phrase</translation>
    </message>
    <message>
        <source>%1: %2 phrases</source>
        <translation>%1: %2 Phrasen</translation>
    </message>
    <message>
        <source>with problems</source>
        <translation>mit Problemen</translation>
    </message>
</context>
<context>
    <name>lexifold::TMessageBox</name>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
</context>
<context>
    <name>lexifold::TMessageHistory</name>
    <message>
        <source>Messages</source>
        <translation>Meldungen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>lexifold::TOpenDialogEx</name>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>PHP files (*.php *.php3)</source>
        <translation>PHP-Dateien (*.php *.php3)</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
</context>
<context>
    <name>lexifold::TPhraseFilter</name>
    <message>
        <source>needs review</source>
        <translation>zu prüfen</translation>
    </message>
    <message>
        <source>translated</source>
        <translation>übersetzt</translation>
    </message>
    <message>
        <source>untranslated</source>
        <translation>unübersetzt</translation>
    </message>
</context>
<context>
    <name>lexifold::TProblemList</name>
    <message>
        <source>Problems</source>
        <translation>Probleme</translation>
    </message>
    <message>
        <source>Id</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>Token</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Prüfung</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Einzelheit</translation>
    </message>
</context>
<context>
    <name>lexifold::TProgressDisplay</name>
    <message>
        <source>%1 / %2 translated, %3 to review</source>
        <translation>%1 / %2 übersetzt, %3 zu prüfen</translation>
    </message>
</context>
<context>
    <name>lexifold::TProjectsPage</name>
    <message>
        <source> Projects: </source>
        <translation> Projekte: </translation>
    </message>
    <message>
        <source>Projects</source>
        <translation>Projekte</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>Translation copyright:</source>
        <translation>Copyright der Übersetzung:</translation>
    </message>
    <message>
        <source> Files Path </source>
        <translation> Dateipfade </translation>
    </message>
    <message>
        <source>Select source files path</source>
        <translation>Pfad der Quelldateien wählen</translation>
    </message>
    <message>
        <source>Replace this word in source filename for when saving.</source>
        <translation>Dieses Wort im Namen der Quelldatei beim Speichern ersetzen.</translation>
    </message>
    <message>
        <source>The code page of the project&apos;s files that are not UTF-8 (empty: windows-1252)</source>
        <translation>Die Codepage der Projektdateien, die nicht UTF-8 sind (leer: windows-1252)</translation>
    </message>
    <message>
        <source>Src path:</source>
        <translation>Quellpfad:</translation>
    </message>
    <message>
        <source>Dst path:</source>
        <translation>Zielpfad:</translation>
    </message>
    <message>
        <source>Replace:</source>
        <translation>Ersetzen:</translation>
    </message>
    <message>
        <source>for</source>
        <translation>durch</translation>
    </message>
    <message>
        <source>Encoding:</source>
        <translation>Kodierung:</translation>
    </message>
    <message>
        <source> File Search Criteria </source>
        <translation> Kriterien der Dateisuche </translation>
    </message>
    <message>
        <source>Filename mask:</source>
        <translation>Dateinamensmaske:</translation>
    </message>
    <message>
        <source>Include Subfolders</source>
        <translation>Unterordner einbeziehen</translation>
    </message>
    <message>
        <source>Look for ReadOnly Files</source>
        <translation>Schreibgeschützte Dateien suchen</translation>
    </message>
    <message>
        <source>Look for Hidden Files</source>
        <translation>Versteckte Dateien suchen</translation>
    </message>
    <message>
        <source>Look For System Files</source>
        <translation>Systemdateien suchen</translation>
    </message>
    <message>
        <source>Look For Directorys</source>
        <translation>Ordner suchen</translation>
    </message>
    <message>
        <source>Look For Archive Files</source>
        <translation>Archivdateien suchen</translation>
    </message>
    <message>
        <source>Look For Any Files</source>
        <translation>Alle Dateien suchen</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Scan for specified files</source>
        <translation>Nach den angegebenen Dateien suchen</translation>
    </message>
    <message>
        <source> Files List </source>
        <translation> Dateiliste </translation>
    </message>
    <message>
        <source>File path</source>
        <translation>Dateipfad</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>e.g. de, pt-BR</source>
        <translation>z. B. de, pt-BR</translation>
    </message>
    <message>
        <source>The language translated into, as a BCP 47 tag (de, pt-BR); Auto translate takes phrases of projects of the same language only. Empty: every project&apos;s.</source>
        <translation>Die Zielsprache als BCP-47-Kennung (de, pt-BR); die automatische Übersetzung nimmt nur Phrasen von Projekten derselben Sprache. Leer: die aller Projekte.</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Sprache:</translation>
    </message>
    <message>
        <source>Translated</source>
        <translation>Übersetzt</translation>
    </message>
</context>
<context>
    <name>lexifold::TSuggestionPanel</name>
    <message>
        <source>Suggestions (Ctrl+1..3 takes one):</source>
        <translation>Vorschläge (Strg+1..3 übernimmt einen):</translation>
    </message>
    <message>
        <source>No suggestion from the translation memory.</source>
        <translation>Kein Vorschlag aus dem Übersetzungsspeicher.</translation>
    </message>
    <message>
        <source>The translation memory cannot be asked: %1</source>
        <translation>Der Übersetzungsspeicher kann nicht befragt werden: %1</translation>
    </message>
    <message>
        <source>%1, %2, %3</source>
        <translation>%1, %2, %3</translation>
    </message>
    <message>
        <source>memory %1</source>
        <translation>Speicher %1</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1. %2%&lt;/b&gt; %3&lt;br&gt;&amp;rarr; %4%5&lt;br&gt;&lt;small&gt;%6&lt;/small&gt;</source>
        <translation>&lt;b&gt;%1. %2 %&lt;/b&gt; %3&lt;br&gt;&amp;rarr; %4%5&lt;br&gt;&lt;small&gt;%6&lt;/small&gt;</translation>
    </message>
    <message>
        <source> &lt;i&gt;(numbers or placeholders adapted)&lt;/i&gt;</source>
        <translation> &lt;i&gt;(Zahlen oder Platzhalter angepasst)&lt;/i&gt;</translation>
    </message>
</context>
<context>
    <name>lexifold::TTranslatorKeys</name>
    <message>
        <source>Accept and next unfinished</source>
        <translation>Übernehmen und zur nächsten offenen</translation>
    </message>
    <message>
        <source>Copy source to translation</source>
        <translation>Original in die Übersetzung kopieren</translation>
    </message>
    <message>
        <source>Previous unfinished</source>
        <translation>Vorherige offene</translation>
    </message>
    <message>
        <source>Next unfinished</source>
        <translation>Nächste offene</translation>
    </message>
    <message>
        <source>Needs review</source>
        <translation>Zu prüfen</translation>
    </message>
    <message>
        <source>Mark reviewed</source>
        <translation>Als geprüft markieren</translation>
    </message>
</context>
<context>
    <name>lexifold::TfrmEdit</name>
    <message>
        <source>Edit phrases</source>
        <translation>Phrasen bearbeiten</translation>
    </message>
    <message>
        <source> Original Phrase</source>
        <translation> Originalphrase</translation>
    </message>
    <message>
        <source> Translated Phrase</source>
        <translation> Übersetzte Phrase</translation>
    </message>
    <message>
        <source>Token:</source>
        <translation>Token:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Ok and next unfinished</source>
        <translation>Ok und zur nächsten offenen</translation>
    </message>
    <message>
        <source>Accept as translated (Ctrl+Enter: and on to the next unfinished phrase)</source>
        <translation>Als übersetzt übernehmen (Strg+Eingabe: und weiter zur nächsten offenen Phrase)</translation>
    </message>
    <message>
        <source>The source changed; the translation was made for: %1</source>
        <translation>Das Original hat sich geändert; die Übersetzung galt für: %1</translation>
    </message>
    <message>
        <source>Ok (Enter or Ctrl+Enter)</source>
        <translation>Ok (Enter oder Strg+Enter)</translation>
    </message>
    <message>
        <source>Does not fit the file</source>
        <translation>Passt nicht in die Datei</translation>
    </message>
    <message>
        <source>The file&apos;s expression would not read this translation back: it would break the file.</source>
        <translation>Der Ausdruck der Datei würde diese Übersetzung nicht zurücklesen: sie würde die Datei zerstören.</translation>
    </message>
    <message>
        <source>Escape for the file</source>
        <translation>Für die Datei maskieren</translation>
    </message>
</context>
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
    <message>
        <source>Projects</source>
        <translation>Projekte</translation>
    </message>
    <message>
        <source>Phrases Exatraction</source>
        <translation>Phrasenextraktion</translation>
    </message>
    <message>
        <source>Main</source>
        <translation>Hauptseite</translation>
    </message>
    <message>
        <source>Lexifold ver. %1
%2
%3
%4</source>
        <translation>Lexifold Version %1
%2
%3
%4</translation>
    </message>
    <message>
        <source>Select source files path</source>
        <translation>Pfad der Quelldateien wählen</translation>
    </message>
    <message>
        <source>Select destination files path</source>
        <translation>Pfad der Zieldateien wählen</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>Gespeichert: %1</translation>
    </message>
    <message>
        <source>Pos: %1, Len: %2</source>
        <translation>Pos.: %1, Länge: %2</translation>
    </message>
    <message>
        <source>Purge obsolete phrases</source>
        <translation>Veraltete Phrasen entfernen</translation>
    </message>
    <message>
        <source>There are no phrases to purge: choose a project and one of its files first.</source>
        <translation>Es gibt keine Phrasen zu entfernen: wählen Sie zuerst ein Projekt und eine seiner Dateien.</translation>
    </message>
    <message numerus="yes">
        <source>Purged %n obsolete phrase(s)</source>
        <translation>
            <numerusform>%n veraltete Phrase entfernt</numerusform>
            <numerusform>%n veraltete Phrasen entfernt</numerusform>
        </translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>%1 rückgängig machen</translation>
    </message>
    <message>
        <source>Messages...</source>
        <translation>Meldungen...</translation>
    </message>
    <message>
        <source>Extract: %1 phrases from %2 files, %3 new</source>
        <translation>Extrahieren: %1 Phrasen aus %2 Dateien, %3 neu</translation>
    </message>
    <message>
        <source>Auto translate %1 phrases of %2?</source>
        <translation>%1 Phrasen von %2 automatisch übersetzen?</translation>
    </message>
    <message>
        <source>Auto translate: %1 changed</source>
        <translation>Automatisch übersetzt: %1 geändert</translation>
    </message>
    <message>
        <source>Fill the gaps: %1 filled</source>
        <translation>Lücken gefüllt: %1</translation>
    </message>
    <message>
        <source>Import: %1 taken from %2</source>
        <translation>Import: %1 aus %2 übernommen</translation>
    </message>
    <message>
        <source>Added %1 phrases from %2</source>
        <translation>%1 Phrasen aus %2 hinzugefügt</translation>
    </message>
    <message>
        <source>Delete all %1 phrases of %2?</source>
        <translation>Alle %1 Phrasen von %2 löschen?</translation>
    </message>
    <message>
        <source>Deleted %1 phrases of %2 (Ctrl+Z undoes)</source>
        <translation>%1 Phrasen von %2 gelöscht (Strg+Z macht es rückgängig)</translation>
    </message>
    <message>
        <source>Check the file</source>
        <translation>Datei prüfen</translation>
    </message>
    <message>
        <source>Escape for the file</source>
        <translation>Für die Datei maskieren</translation>
    </message>
    <message>
        <source>No problems in %1</source>
        <translation>Keine Probleme in %1</translation>
    </message>
    <message>
        <source>%1 problems in %2</source>
        <translation>%1 Probleme in %2</translation>
    </message>
    <message>
        <source>Nothing to escape: the translation fits the file, or escaping would not make it fit</source>
        <translation>Nichts zu maskieren: die Übersetzung passt in die Datei, oder Maskieren würde sie nicht passend machen</translation>
    </message>
    <message>
        <source>Export to PO...</source>
        <translation>Als PO exportieren...</translation>
    </message>
    <message>
        <source>Import from PO...</source>
        <translation>Aus PO importieren...</translation>
    </message>
    <message>
        <source>Export to XLIFF...</source>
        <translation>Als XLIFF exportieren...</translation>
    </message>
    <message>
        <source>Import from XLIFF...</source>
        <translation>Aus XLIFF importieren...</translation>
    </message>
    <message>
        <source>PO files (*.po *.pot)</source>
        <translation>PO-Dateien (*.po *.pot)</translation>
    </message>
    <message>
        <source>XLIFF files (*.xlf *.xliff)</source>
        <translation>XLIFF-Dateien (*.xlf *.xliff)</translation>
    </message>
    <message>
        <source>There is no project to export: add one on the Projects page first.</source>
        <translation>Es gibt kein Projekt zum Exportieren: legen Sie zuerst eines auf der Seite Projekte an.</translation>
    </message>
    <message>
        <source>Export: %1 phrases written to %2</source>
        <translation>Export: %1 Phrasen nach %2 geschrieben</translation>
    </message>
    <message>
        <source>There is no project to import into: add one on the Projects page first.</source>
        <translation>Es gibt kein Projekt für den Import: legen Sie zuerst eines auf der Seite Projekte an.</translation>
    </message>
    <message>
        <source>Import: %1 translations changed, %2 unchanged, %3 not applied, from %4</source>
        <translation>Import: %1 Übersetzungen geändert, %2 unverändert, %3 nicht übernommen, aus %4</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>These were not applied:
%1</source>
        <translation>Diese wurden nicht übernommen:
%1</translation>
    </message>
</context>
</TS>
