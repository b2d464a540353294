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
        <source>Shows this help.</source>
        <translation>Zeigt diese Hilfe.</translation>
    </message>
    <message>
        <source>%1 (see: lexifold-cli %2 --help)</source>
        <translation>%1 (siehe: lexifold-cli %2 --help)</translation>
    </message>
    <message>
        <source>Usage: lexifold-cli %1 [options]
</source>
        <translation>Aufruf: lexifold-cli %1 [Optionen]
</translation>
    </message>
    <message>
        <source>usage: lexifold-cli %1 [options] (see --help)</source>
        <translation>Aufruf: lexifold-cli %1 [Optionen] (siehe --help)</translation>
    </message>
    <message>
        <source>No project with the id or name &quot;%1&quot; (see: lexifold-cli project list)</source>
        <translation>Kein Projekt mit der ID oder dem Namen „%1“ (siehe: lexifold-cli project list)</translation>
    </message>
    <message>
        <source>The project has no file with the id &quot;%1&quot; (see: lexifold-cli files PROJECT)</source>
        <translation>Das Projekt hat keine Datei mit der ID „%1“ (siehe: lexifold-cli files PROJECT)</translation>
    </message>
    <message>
        <source>No phrase with the id &quot;%1&quot; (see: lexifold-cli phrases PROJECT)</source>
        <translation>Keine Phrase mit der ID „%1“ (siehe: lexifold-cli phrases PROJECT)</translation>
    </message>
    <message>
        <source>No phrase with the id &quot;%1&quot; in its file&apos;s phrase list</source>
        <translation>Keine Phrase mit der ID „%1“ in der Phrasenliste ihrer Datei</translation>
    </message>
    <message>
        <source>all projects</source>
        <translation>alle Projekte</translation>
    </message>
    <message>
        <source>a new project; prints its id</source>
        <translation>ein neues Projekt; gibt seine ID aus</translation>
    </message>
    <message>
        <source>changes a project</source>
        <translation>ändert ein Projekt</translation>
    </message>
    <message>
        <source>the stored expressions</source>
        <translation>die gespeicherten Ausdrücke</translation>
    </message>
    <message>
        <source>a new stored expression; prints its id</source>
        <translation>ein neuer gespeicherter Ausdruck; gibt seine ID aus</translation>
    </message>
    <message>
        <source>an expression&apos;s groups and bracket diagnostic</source>
        <translation>die Gruppen eines Ausdrucks und die Klammerdiagnose</translation>
    </message>
    <message>
        <source>an expression on a sample (file or standard input)</source>
        <translation>ein Ausdruck auf einer Probe (Datei oder Standardeingabe)</translation>
    </message>
    <message>
        <source>adds the source folder&apos;s files to the file list</source>
        <translation>fügt die Dateien des Quellordners der Dateiliste hinzu</translation>
    </message>
    <message>
        <source>the project&apos;s file list</source>
        <translation>die Dateiliste des Projekts</translation>
    </message>
    <message>
        <source>extracts the phrases of every file</source>
        <translation>extrahiert die Phrasen jeder Datei</translation>
    </message>
    <message>
        <source>the project&apos;s (or one file&apos;s) phrases</source>
        <translation>die Phrasen des Projekts (oder einer Datei)</translation>
    </message>
    <message>
        <source>one phrase&apos;s translation</source>
        <translation>die Übersetzung einer Phrase</translation>
    </message>
    <message>
        <source>phrases&apos; states (untranslated, needs-review, translated)</source>
        <translation>Zustände von Phrasen (untranslated, needs-review, translated)</translation>
    </message>
    <message>
        <source>how far the translation stands, per file and in total</source>
        <translation>wie weit die Übersetzung ist, je Datei und insgesamt</translation>
    </message>
    <message>
        <source>translates one file or every file</source>
        <translation>übersetzt eine Datei oder jede Datei</translation>
    </message>
    <message>
        <source>removes phrases no longer in their files</source>
        <translation>entfernt Phrasen, die nicht mehr in ihren Dateien stehen</translation>
    </message>
    <message>
        <source>deletes one file&apos;s phrases</source>
        <translation>löscht die Phrasen einer Datei</translation>
    </message>
    <message>
        <source>translations from all stored phrases</source>
        <translation>Übersetzungen aus allen gespeicherten Phrasen</translation>
    </message>
    <message>
        <source>untranslated phrases get their source text</source>
        <translation>unübersetzte Phrasen erhalten ihren Quelltext</translation>
    </message>
    <message>
        <source>translations from a translated copy of a file</source>
        <translation>Übersetzungen aus einer übersetzten Kopie einer Datei</translation>
    </message>
    <message>
        <source>new phrases from a newer version of a file</source>
        <translation>neue Phrasen aus einer neueren Fassung einer Datei</translation>
    </message>
    <message>
        <source>the phrases as a gettext PO file</source>
        <translation>die Phrasen als gettext-PO-Datei</translation>
    </message>
    <message>
        <source>translations from a PO file</source>
        <translation>Übersetzungen aus einer PO-Datei</translation>
    </message>
    <message>
        <source>the phrases as XLIFF 1.2</source>
        <translation>die Phrasen als XLIFF 1.2</translation>
    </message>
    <message>
        <source>translations from an XLIFF 1.2 file</source>
        <translation>Übersetzungen aus einer XLIFF-1.2-Datei</translation>
    </message>
    <message>
        <source>the translated phrases as a TMX memory</source>
        <translation>die übersetzten Phrasen als TMX-Speicher</translation>
    </message>
    <message>
        <source>a TMX memory&apos;s units into the translation memory</source>
        <translation>die Einheiten eines TMX-Speichers in den Übersetzungsspeicher</translation>
    </message>
    <message>
        <source>The project&apos;s id or exact name (see: project list).</source>
        <translation>Die ID oder der genaue Name des Projekts (siehe: project list).</translation>
    </message>
    <message>
        <source>
Arguments:
</source>
        <translation>
Argumente:
</translation>
    </message>
    <message>
        <source>Only this file of the project.</source>
        <translation>Nur diese Datei des Projekts.</translation>
    </message>
    <message>
        <source>file %1/%2</source>
        <translation>Datei %1/%2</translation>
    </message>
    <message>
        <source>
%1 stopped at file %2 of %3 (id %4%5); the files before it are done and stored, and so are the changes made to this file before the error.</source>
        <translation>
%1 hielt bei Datei %2 von %3 an (ID %4%5); die Dateien davor sind erledigt und gespeichert, ebenso die Änderungen an dieser Datei vor dem Fehler.</translation>
    </message>
    <message>
        <source>The file of the project whose phrases change.</source>
        <translation>Die Datei des Projekts, deren Phrasen sich ändern.</translation>
    </message>
    <message>
        <source>%1 needs --file FILE-ID</source>
        <translation>%1 braucht --file FILE-ID</translation>
    </message>
    <message>
        <source>Extracts the phrases of every file of the project with its stored expression (&quot;Extract Phrases&quot;); prints the number of phrases added.</source>
        <translation>Extrahiert die Phrasen jeder Datei des Projekts mit seinem gespeicherten Ausdruck („Phrasen extrahieren“); gibt die Zahl der hinzugefügten Phrasen aus.</translation>
    </message>
    <message>
        <source>Takes the translations of one file&apos;s phrases from an already translated copy, matched by token (&quot;Import to dictionary...&quot;); prints the number of phrases changed.</source>
        <translation>Übernimmt die Übersetzungen der Phrasen einer Datei aus einer schon übersetzten Kopie, zugeordnet über das Token („In das Wörterbuch importieren...“); gibt die Zahl der geänderten Phrasen aus.</translation>
    </message>
    <message>
        <source>The translated copy of the file, read with the project&apos;s expression.</source>
        <translation>Die übersetzte Kopie der Datei, gelesen mit dem Ausdruck des Projekts.</translation>
    </message>
    <message>
        <source>Adds the phrases of a newer version of one file whose tokens the file does not list yet (&quot;Add new phrases from file...&quot;); prints the number of phrases added.</source>
        <translation>Fügt die Phrasen einer neueren Fassung einer Datei hinzu, deren Token die Datei noch nicht enthält („Neue Phrasen aus Datei hinzufügen...“); gibt die Zahl der hinzugefügten Phrasen aus.</translation>
    </message>
    <message>
        <source>The newer version of the file, read with the project&apos;s expression.</source>
        <translation>Die neuere Fassung der Datei, gelesen mit dem Ausdruck des Projekts.</translation>
    </message>
    <message>
        <source>Fills translations from every stored phrase with the same source text (&quot;Auto translate&quot;); prints the number of phrases changed.</source>
        <translation>Füllt Übersetzungen aus jeder gespeicherten Phrase mit demselben Quelltext („Automatisch übersetzen“); gibt die Zahl der geänderten Phrasen aus.</translation>
    </message>
    <message>
        <source>Gives each untranslated phrase its own source text (&quot;Fill the gaps&quot;); prints the number of phrases changed.</source>
        <translation>Gibt jeder unübersetzten Phrase ihren eigenen Quelltext („Lücken füllen“); gibt die Zahl der geänderten Phrasen aus.</translation>
    </message>
    <message>
        <source>The language of the source texts (default: en).</source>
        <translation>Die Sprache der Quelltexte (Vorgabe: en).</translation>
    </message>
    <message>
        <source>Not applied: %1</source>
        <translation>Nicht übernommen: %1</translation>
    </message>
    <message>
        <source>The project&apos;s id or name.</source>
        <translation>Die ID oder der Name des Projekts.</translation>
    </message>
    <message>
        <source>The file to write.</source>
        <translation>Die zu schreibende Datei.</translation>
    </message>
    <message>
        <source>%1 phrases written to %2</source>
        <translation>%1 Phrasen nach %2 geschrieben</translation>
    </message>
    <message>
        <source>The file to read.</source>
        <translation>Die zu lesende Datei.</translation>
    </message>
    <message>
        <source>Writes the project&apos;s phrases (or one file&apos;s) as a gettext PO file: msgctxt is the token, msgid the source, msgstr the translation; phrases that need review are fuzzy, obsolete ones #~.</source>
        <translation>Schreibt die Phrasen des Projekts (oder einer Datei) als gettext-PO-Datei: msgctxt ist das Token, msgid die Quelle, msgstr die Übersetzung; zu prüfende Phrasen sind fuzzy, veraltete #~.</translation>
    </message>
    <message>
        <source>Takes the translations of a PO file into the project&apos;s phrases, matched by file, context (token) and source text. A message whose source text changed since the export is listed, not applied; then the exit status is 1.</source>
        <translation>Übernimmt die Übersetzungen einer PO-Datei in die Phrasen des Projekts, zugeordnet über Datei, Kontext (Token) und Quelltext. Eine Meldung, deren Quelltext sich seit dem Export geändert hat, wird aufgeführt, nicht übernommen; der Exit-Status ist dann 1.</translation>
    </message>
    <message>
        <source>Writes the project&apos;s phrases (or one file&apos;s) as XLIFF 1.2: a &lt;file&gt; per script file, a &lt;trans-unit&gt; per phrase with the token as resname and the phrase&apos;s state on the target.</source>
        <translation>Schreibt die Phrasen des Projekts (oder einer Datei) als XLIFF 1.2: ein &lt;file&gt; je Skriptdatei, eine &lt;trans-unit&gt; je Phrase mit dem Token als resname und dem Zustand der Phrase am target.</translation>
    </message>
    <message>
        <source>Takes the translations and states of an XLIFF 1.2 file into the project&apos;s phrases. A unit whose source text changed since the export is listed, not applied; then the exit status is 1.</source>
        <translation>Übernimmt die Übersetzungen und Zustände einer XLIFF-1.2-Datei in die Phrasen des Projekts. Eine Einheit, deren Quelltext sich seit dem Export geändert hat, wird aufgeführt, nicht übernommen; der Exit-Status ist dann 1.</translation>
    </message>
    <message>
        <source>Writes the project&apos;s translated phrases as a TMX 1.4 translation memory of one language pair (the project&apos;s target language; --target-language where it has none).</source>
        <translation>Schreibt die übersetzten Phrasen des Projekts als TMX-1.4-Übersetzungsspeicher eines Sprachpaars (die Zielsprache des Projekts; --target-language, wo es keine hat).</translation>
    </message>
    <message>
        <source>The language of the translations.</source>
        <translation>Die Sprache der Übersetzungen.</translation>
    </message>
    <message>
        <source>export-tmx: the project has no target language; give --target-language TAG</source>
        <translation>export-tmx: das Projekt hat keine Zielsprache; --target-language TAG angeben</translation>
    </message>
    <message>
        <source>%1 translation units written to %2</source>
        <translation>%1 Übersetzungseinheiten nach %2 geschrieben</translation>
    </message>
    <message>
        <source>Adds the units of a TMX translation memory to the memory that suggestions draw on (a table of its own, not phrases of a project); prints how many were added.</source>
        <translation>Fügt die Einheiten eines TMX-Übersetzungsspeichers dem Speicher hinzu, aus dem Vorschläge kommen (eine eigene Tabelle, keine Phrasen eines Projekts); gibt aus, wie viele hinzugefügt wurden.</translation>
    </message>
    <message>
        <source>The TMX file to read.</source>
        <translation>Die zu lesende TMX-Datei.</translation>
    </message>
    <message>
        <source>The id of one file of the project.</source>
        <translation>Die ID einer Datei des Projekts.</translation>
    </message>
    <message>
        <source>The mask for this scan (default: the project&apos;s).</source>
        <translation>Die Maske für diese Suche (Vorgabe: die des Projekts).</translation>
    </message>
    <message>
        <source>Adds the files of the project&apos;s source folder to its file list.</source>
        <translation>Fügt die Dateien des Quellordners des Projekts seiner Dateiliste hinzu.</translation>
    </message>
    <message>
        <source>Lists the project&apos;s files.</source>
        <translation>Listet die Dateien des Projekts auf.</translation>
    </message>
    <message>
        <source>Only phrases whose source text changed since their translation, with the source before and the changes marked [-removed-]{+added+}.</source>
        <translation>Nur Phrasen, deren Quelltext sich seit ihrer Übersetzung geändert hat, mit der früheren Quelle und den Änderungen markiert als [-entfernt-]{+hinzugefügt+}.</translation>
    </message>
    <message>
        <source>Only obsolete phrases (no longer in their file; see purge-obsolete).</source>
        <translation>Nur veraltete Phrasen (nicht mehr in ihrer Datei; siehe purge-obsolete).</translation>
    </message>
    <message>
        <source>Lists the project&apos;s phrases (or one file&apos;s), each with its state: untranslated, needs-review or translated. Obsolete phrases are listed only with --obsolete.</source>
        <translation>Listet die Phrasen des Projekts (oder einer Datei) auf, jede mit ihrem Zustand: untranslated, needs-review oder translated. Veraltete Phrasen erscheinen nur mit --obsolete.</translation>
    </message>
    <message>
        <source>The translation still needs review.</source>
        <translation>Die Übersetzung muss noch geprüft werden.</translation>
    </message>
    <message>
        <source>Escape for the file: where the text does not fit and the expression&apos;s escaping rule makes it fit, store it escaped (a text that fits is stored as it is).</source>
        <translation>Für die Datei maskieren: wo der Text nicht passt und die Maskierungsregel des Ausdrucks ihn passend macht, maskiert speichern (ein passender Text wird gespeichert, wie er ist).</translation>
    </message>
    <message>
        <source>The phrase&apos;s id (see: phrases PROJECT).</source>
        <translation>Die ID der Phrase (siehe: phrases PROJECT).</translation>
    </message>
    <message>
        <source>The translation, exactly as it is to be written.</source>
        <translation>Die Übersetzung, genau so, wie sie geschrieben werden soll.</translation>
    </message>
    <message>
        <source>phrase %1: the translation does not fit the file (see: lexifold-cli check)</source>
        <translation>Phrase %1: die Übersetzung passt nicht in die Datei (siehe: lexifold-cli check)</translation>
    </message>
    <message>
        <source>Deletes all phrases of one file (&quot;Delete all&quot;).</source>
        <translation>Löscht alle Phrasen einer Datei („Alle löschen“).</translation>
    </message>
    <message>
        <source>The project&apos;s name.</source>
        <translation>Der Name des Projekts.</translation>
    </message>
    <message>
        <source>The source folder that Scan walks.</source>
        <translation>Der Quellordner, den die Suche durchläuft.</translation>
    </message>
    <message>
        <source>The destination folder of translated files.</source>
        <translation>Der Zielordner der übersetzten Dateien.</translation>
    </message>
    <message>
        <source>The file-name mask, e.g. *.php.</source>
        <translation>Die Dateinamensmaske, z. B. *.php.</translation>
    </message>
    <message>
        <source>The id of the stored extraction expression.</source>
        <translation>Die ID des gespeicherten Extraktionsausdrucks.</translation>
    </message>
    <message>
        <source>A word of the file names to replace when saving.</source>
        <translation>Ein Wort der Dateinamen, das beim Speichern ersetzt wird.</translation>
    </message>
    <message>
        <source>What replaces it.</source>
        <translation>Wodurch es ersetzt wird.</translation>
    </message>
    <message>
        <source>The target language as a BCP 47 tag (de, pt-BR); Auto translate then takes only projects of that language. Empty: none, every project.</source>
        <translation>Die Zielsprache als BCP-47-Tag (de, pt-BR); „Automatisch übersetzen“ nimmt dann nur Projekte dieser Sprache. Leer: keine, jedes Projekt.</translation>
    </message>
    <message>
        <source>No stored expression with the id &quot;%1&quot; (see: lexifold-cli expression list)</source>
        <translation>Kein gespeicherter Ausdruck mit der ID „%1“ (siehe: lexifold-cli expression list)</translation>
    </message>
    <message>
        <source>Lists all projects.</source>
        <translation>Listet alle Projekte auf.</translation>
    </message>
    <message>
        <source>Creates a project and prints its id.</source>
        <translation>Legt ein Projekt an und gibt seine ID aus.</translation>
    </message>
    <message>
        <source>The new project&apos;s name.</source>
        <translation>Der Name des neuen Projekts.</translation>
    </message>
    <message>
        <source>Changes a project (by id or exact name).</source>
        <translation>Ändert ein Projekt (nach ID oder genauem Namen).</translation>
    </message>
    <message>
        <source>Lists the stored extraction expressions.</source>
        <translation>Listet die gespeicherten Extraktionsausdrücke auf.</translation>
    </message>
    <message>
        <source>Stores an extraction expression (group 1 the token, group 2 the phrase) and prints its id.</source>
        <translation>Speichert einen Extraktionsausdruck (Gruppe 1 das Token, Gruppe 2 die Phrase) und gibt seine ID aus.</translation>
    </message>
    <message>
        <source>What it is for.</source>
        <translation>Wofür er gedacht ist.</translation>
    </message>
    <message>
        <source>How its strings escape text: none (the default), backslash:CHARACTERS, json, properties or xml.</source>
        <translation>Wie seine Zeichenketten Text maskieren: none (die Vorgabe), backslash:ZEICHEN, json, properties oder xml.</translation>
    </message>
    <message>
        <source>Its name in the expression list.</source>
        <translation>Sein Name in der Liste der Ausdrücke.</translation>
    </message>
    <message>
        <source>The expression: group 1 captures the token, group 2 the phrase.</source>
        <translation>Der Ausdruck: Gruppe 1 fängt das Token, Gruppe 2 die Phrase.</translation>
    </message>
    <message>
        <source>Sets the state of phrases: untranslated, needs-review or translated (a blank translation or one equal to its source can be translated). Prints the number of phrases whose state changed.</source>
        <translation>Setzt den Zustand von Phrasen: untranslated, needs-review oder translated (eine leere oder der Quelle gleiche Übersetzung kann übersetzt sein). Gibt die Zahl der Phrasen aus, deren Zustand sich geändert hat.</translation>
    </message>
    <message>
        <source>The state to set: untranslated, needs-review or translated.</source>
        <translation>Der zu setzende Zustand: untranslated, needs-review oder translated.</translation>
    </message>
    <message>
        <source>The ids of the phrases (see: phrases PROJECT).</source>
        <translation>Die IDs der Phrasen (siehe: phrases PROJECT).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no state: untranslated, needs-review or translated</source>
        <translation>„%1“ ist kein Zustand: untranslated, needs-review oder translated</translation>
    </message>
    <message>
        <source>Removes the project&apos;s obsolete phrases (see: phrases PROJECT --obsolete); prints how many were removed.</source>
        <translation>Entfernt die veralteten Phrasen des Projekts (siehe: phrases PROJECT --obsolete); gibt aus, wie viele entfernt wurden.</translation>
    </message>
    <message>
        <source>How far the project&apos;s translation stands: per file and in total, its phrases, how many are translated, need review or are untranslated, and the words of source text left (untranslated or to review). Obsolete phrases are not counted.</source>
        <translation>Wie weit die Übersetzung des Projekts ist: je Datei und insgesamt seine Phrasen, wie viele übersetzt, zu prüfen oder unübersetzt sind, und die verbleibenden Wörter des Quelltexts (unübersetzt oder zu prüfen). Veraltete Phrasen zählen nicht.</translation>
    </message>
    <message>
        <source>Translates one file (--file) or every file of the project. --save writes each into the destination folder and prints its path (a file without phrases is written unchanged); --stdout prints one file&apos;s translated text (the default for a project of one file). A file whose translation does not read back as its phrases is not written; the others are, and the command exits 2.</source>
        <translation>Übersetzt eine Datei (--file) oder jede Datei des Projekts. --save schreibt jede in den Zielordner und gibt ihren Pfad aus (eine Datei ohne Phrasen wird unverändert geschrieben); --stdout gibt den übersetzten Text einer Datei aus (die Vorgabe für ein Projekt mit einer Datei). Eine Datei, deren Übersetzung sich nicht wieder als ihre Phrasen lesen lässt, wird nicht geschrieben; die anderen schon, und der Befehl endet mit 2.</translation>
    </message>
    <message>
        <source>Find phrases by their text, not by their token (&quot;Use token&quot; off).</source>
        <translation>Phrasen nach ihrem Text finden, nicht nach ihrem Token („Token verwenden“ aus).</translation>
    </message>
    <message>
        <source>Write the translated files into the destination folder.</source>
        <translation>Die übersetzten Dateien in den Zielordner schreiben.</translation>
    </message>
    <message>
        <source>Print the translated text of one file.</source>
        <translation>Den übersetzten Text einer Datei ausgeben.</translation>
    </message>
    <message>
        <source>translate takes --save or --stdout, not both</source>
        <translation>translate nimmt --save oder --stdout, nicht beides</translation>
    </message>
    <message>
        <source>the project has no files to translate (see: lexifold-cli scan)</source>
        <translation>das Projekt hat keine zu übersetzenden Dateien (siehe: lexifold-cli scan)</translation>
    </message>
    <message>
        <source>translate --stdout takes one file: name it with --file FILE-ID, or use --save</source>
        <translation>translate --stdout nimmt eine Datei: mit --file FILE-ID nennen oder --save verwenden</translation>
    </message>
    <message>
        <source>Prints the bracket diagnostic (empty when balanced), then one line per group: caption, start, length.</source>
        <translation>Gibt die Klammerdiagnose aus (leer, wenn ausgeglichen), dann eine Zeile je Gruppe: Beschriftung, Anfang, Länge.</translation>
    </message>
    <message>
        <source>The expression to read.</source>
        <translation>Der zu lesende Ausdruck.</translation>
    </message>
    <message>
        <source>Tries an expression on a sample file (or standard input): the first match, or every match with --all.</source>
        <translation>Probiert einen Ausdruck an einer Probedatei (oder der Standardeingabe) aus: den ersten Treffer oder mit --all jeden Treffer.</translation>
    </message>
    <message>
        <source>Goes on with Next until nothing more is found.</source>
        <translation>Macht mit „Nächster“ weiter, bis nichts mehr gefunden wird.</translation>
    </message>
    <message>
        <source>The expression to try.</source>
        <translation>Der auszuprobierende Ausdruck.</translation>
    </message>
    <message>
        <source>The sample to search; standard input when left out.</source>
        <translation>Die zu durchsuchende Probe; ohne Angabe die Standardeingabe.</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>Standardeingabe</translation>
    </message>
    <message>
        <source>the translation memory&apos;s suggestions for a phrase</source>
        <translation>die Vorschläge des Übersetzungsspeichers für eine Phrase</translation>
    </message>
    <message>
        <source>--fuzzy needs a score from 1 to 100, not &quot;%1&quot;</source>
        <translation>--fuzzy braucht eine Bewertung von 1 bis 100, nicht „%1“</translation>
    </message>
    <message>
        <source>Then fills each phrase still untranslated from the best suggestion of the translation memory scoring at least SCORE (1-100), to be reviewed; prints how many were exact and how many fuzzy.</source>
        <translation>Füllt danach jede noch unübersetzte Phrase aus dem besten Vorschlag des Übersetzungsspeichers mit mindestens SCORE (1-100), zur Prüfung; gibt aus, wie viele exakt und wie viele unscharf waren.</translation>
    </message>
    <message>
        <source>--%1 needs a number from %2 to %3, not &quot;%4&quot;</source>
        <translation>--%1 braucht eine Zahl von %2 bis %3, nicht „%4“</translation>
    </message>
    <message>
        <source>Lists the translation memory&apos;s best suggestions for a phrase: translated phrases of the projects of its language and imported memory units whose source text is alike, with their score (0-100). A suggestion changed to the phrase&apos;s numbers or placeholders is marked adapted.</source>
        <translation>Listet die besten Vorschläge des Übersetzungsspeichers für eine Phrase auf: übersetzte Phrasen der Projekte ihrer Sprache und importierte Speichereinheiten mit ähnlichem Quelltext, mit ihrer Bewertung (0-100). Ein Vorschlag, der an die Zahlen oder Platzhalter der Phrase angepasst wurde, ist als adapted markiert.</translation>
    </message>
    <message>
        <source>The lowest score listed (default 75).</source>
        <translation>Die niedrigste aufgeführte Bewertung (Vorgabe 75).</translation>
    </message>
    <message>
        <source>How many are listed at most (default 3).</source>
        <translation>Wie viele höchstens aufgeführt werden (Vorgabe 3).</translation>
    </message>
    <message>
        <source>Prints a JSON array instead of tab-separated lines.</source>
        <translation>Gibt ein JSON-Array statt durch Tabulatoren getrennter Zeilen aus.</translation>
    </message>
    <message>
        <source>--json is an option of the listing commands only, not of %1</source>
        <translation>--json ist nur eine Option der Listenbefehle, nicht von %1</translation>
    </message>
    <message>
        <source>Without &quot;Include Subfolders&quot;.</source>
        <translation>Ohne „Unterordner einbeziehen“.</translation>
    </message>
    <message>
        <source>Without &quot;Look for ReadOnly Files&quot;.</source>
        <translation>Ohne „Schreibgeschützte Dateien suchen“.</translation>
    </message>
    <message>
        <source>Without &quot;Look for Hidden Files&quot;.</source>
        <translation>Ohne „Versteckte Dateien suchen“.</translation>
    </message>
    <message>
        <source>Without &quot;Look For System Files&quot;.</source>
        <translation>Ohne „Systemdateien suchen“.</translation>
    </message>
    <message>
        <source>Without &quot;Look For Directorys&quot;.</source>
        <translation>Ohne „Ordner suchen“.</translation>
    </message>
    <message>
        <source>Without &quot;Look For Archive Files&quot;.</source>
        <translation>Ohne „Archivdateien suchen“.</translation>
    </message>
    <message>
        <source>Without &quot;Look For Any Files&quot;.</source>
        <translation>Ohne „Alle Dateien suchen“.</translation>
    </message>
    <message>
        <source>Lists the problems the checks find in the project&apos;s phrases (%1). Exit status: 0 nothing to report, 1 problems found, 2 an error (a file that cannot be read included).</source>
        <translation>Listet die Probleme auf, die die Prüfungen in den Phrasen des Projekts finden (%1). Exit-Status: 0 nichts zu melden, 1 Probleme gefunden, 2 ein Fehler (auch eine Datei, die sich nicht lesen lässt).</translation>
    </message>
    <message>
        <source>the quality checks: problems of the phrases</source>
        <translation>die Qualitätsprüfungen: Probleme der Phrasen</translation>
    </message>
    <message>
        <source>translate skipped %1 (%2)</source>
        <translation>translate hat %1 übersprungen (%2)</translation>
    </message>
    <message>
        <source>The legacy code page of scripts that are not valid UTF-8. Without it they are read as windows-1252, and a plain-ASCII script counts as UTF-8: its translation is written in UTF-8. With it, the translation of a plain-ASCII script is written in this code page too, and \xNN (NN 80 or more) in its expression stands for the character that byte is in this code page. An empty NAME clears it.</source>
        <translation>Die alte Codepage der Skripte, die kein gültiges UTF-8 sind. Ohne sie werden sie als windows-1252 gelesen, und ein reines ASCII-Skript gilt als UTF-8: seine Übersetzung wird in UTF-8 geschrieben. Mit ihr wird auch die Übersetzung eines reinen ASCII-Skripts in dieser Codepage geschrieben, und \xNN (NN ab 80) im Ausdruck steht für das Zeichen, das dieses Byte in dieser Codepage ist. Ein leerer NAME löscht sie.</translation>
    </message>
    <message>
        <source>Reads the sample as a project of this legacy code page reads its scripts: when it is not valid UTF-8, in this code page; and \xNN (NN 80 or more) in the expression stands for the character that byte is in it. Without it a sample that is not UTF-8 is read as windows-1252 and \xNN is U+00NN.</source>
        <translation>Liest die Probe, wie ein Projekt dieser alten Codepage seine Skripte liest: wenn sie kein gültiges UTF-8 ist, in dieser Codepage; und \xNN (NN ab 80) im Ausdruck steht für das Zeichen, das dieses Byte darin ist. Ohne sie wird eine Probe, die kein UTF-8 ist, als windows-1252 gelesen, und \xNN ist U+00NN.</translation>
    </message>
    <message>
        <source>every project from one store to another (a file, a server)</source>
        <translation>alle Projekte von einem Speicher in einen anderen (eine Datei, ein Server)</translation>
    </message>
    <message>
        <source>Copies every project (its files, phrases and masks), the stored expressions and the translation memory from one store to another, row for row with their ids, in one transaction: a database file to a PostgreSQL server, a server to a file, or either to its own kind. TO must hold no project and no memory unit; its stored expressions are replaced by those of FROM. Prints the rows copied per table.</source>
        <translation>Kopiert alle Projekte (ihre Dateien, Phrasen und Masken), die gespeicherten Ausdrücke und das Übersetzungsgedächtnis von einem Speicher in einen anderen, Zeile für Zeile mit ihren IDs, in einer Transaktion: eine Datenbankdatei auf einen PostgreSQL-Server, einen Server in eine Datei oder jeweils in einen gleicher Art. TO darf kein Projekt und keine Gedächtniseinheit enthalten; seine gespeicherten Ausdrücke werden durch die von FROM ersetzt. Gibt die kopierten Zeilen je Tabelle aus.</translation>
    </message>
    <message>
        <source>The store to copy: a database file or a server&apos;s address (postgresql://USER@HOST/DATABASE).</source>
        <translation>Der zu kopierende Speicher: eine Datenbankdatei oder die Adresse eines Servers (postgresql://USER@HOST/DATABASE).</translation>
    </message>
    <message>
        <source>The store to copy into, made when it does not exist: a file or a server&apos;s address.</source>
        <translation>Der Speicher, in den kopiert wird, angelegt, wenn es ihn nicht gibt: eine Datei oder die Adresse eines Servers.</translation>
    </message>
    <message>
        <source>%1: no such database file</source>
        <translation>%1: keine solche Datenbankdatei</translation>
    </message>
    <message>
        <source>Usage: lexifold-cli [--database FILE] [--lang LANGUAGE] [--json] COMMAND [ARGUMENTS]
Lexifold&apos;s commands without a window, on the desktop program&apos;s database (or FILE).
FILE may be a PostgreSQL server&apos;s address instead: postgresql://USER@HOST:PORT/DATABASE or postgresql://USER@/DATABASE?host=/socket/folder; the password comes from PGPASSWORD or the password file (~/.pgpass), never from the address.
PROJECT is a project&apos;s id or exact name; FILE-ID a file&apos;s id (see: files PROJECT).
Listings are tab-separated with a header line; --json prints a JSON array instead.
Exit status: 0 done, 1 nothing found (try) or problems found (check), 2 a usage error or a failure.

Commands:
</source>
        <translation>Aufruf: lexifold-cli [--database DATEI] [--lang SPRACHE] [--json] BEFEHL [ARGUMENTE]
Die Befehle von Lexifold ohne Fenster, auf der Datenbank des Desktop-Programms (oder DATEI).
DATEI kann stattdessen die Adresse eines PostgreSQL-Servers sein: postgresql://USER@HOST:PORT/DATABASE oder postgresql://USER@/DATABASE?host=/socket/folder; das Passwort kommt aus PGPASSWORD oder der Passwortdatei (~/.pgpass), nie aus der Adresse.
PROJECT ist die ID oder der genaue Name eines Projekts, FILE-ID die ID einer Datei (siehe: files PROJECT).
Listen sind durch Tabulatoren getrennt, mit einer Kopfzeile; --json gibt stattdessen ein JSON-Array aus.
Exit-Status: 0 erledigt, 1 nichts gefunden (try) oder Probleme gefunden (check), 2 ein Aufruffehler oder ein Fehlschlag.

Befehle:
</translation>
    </message>
    <message>
        <source>Sets one phrase&apos;s translation; it is then translated (with --review: needs review). A translation that does not fit its file is stored as given, with a warning. A phrase another client wrote between the read and the write is left as that client stored it: its translation is printed and the exit status is 2.</source>
        <translation>Setzt die Übersetzung eines Ausdrucks; er ist danach übersetzt (mit --review: zu prüfen). Eine Übersetzung, die nicht in ihre Datei passt, wird wie angegeben gespeichert, mit einer Warnung. Einen Ausdruck, den ein anderer Client zwischen dem Lesen und dem Schreiben geschrieben hat, lässt der Befehl so, wie jener ihn gespeichert hat: seine Übersetzung wird ausgegeben und der Exit-Status ist 2.</translation>
    </message>
    <message>
        <source>Write only if the stored translation is still OLD (as the script read it); otherwise store nothing, print the stored translation and exit with status 2.</source>
        <translation>Nur schreiben, wenn die gespeicherte Übersetzung noch OLD ist (wie das Skript sie gelesen hat); sonst nichts speichern, die gespeicherte Übersetzung ausgeben und mit Status 2 enden.</translation>
    </message>
    <message>
        <source>reading the stored translations</source>
        <translation>gespeicherte Übersetzungen werden gelesen</translation>
    </message>
    <message>
        <source>loading the translation memory: %1 rows</source>
        <translation>Übersetzungsspeicher wird geladen: %1 Zeilen</translation>
    </message>
    <message>
        <source>searching the translation memory for %1 phrases</source>
        <translation>Übersetzungsspeicher wird nach %1 Phrasen durchsucht</translation>
    </message>
</context>
<context>
    <name>TCoreText</name>
    <message>
        <source>--lang needs a language, e.g. --lang de</source>
        <translation>--lang braucht eine Sprache, z. B. --lang de</translation>
    </message>
    <message>
        <source>--lang %1: no translation into that language (translated: %2; English needs none)</source>
        <translation>--lang %1: keine Übersetzung in diese Sprache (übersetzt: %2; Englisch braucht keine)</translation>
    </message>
    <message>
        <source>the translation ends in &quot;%1&quot;, the source does not</source>
        <translation>die Übersetzung endet auf „%1“, der Ausgangstext nicht</translation>
    </message>
    <message>
        <source>the source ends in &quot;%1&quot;, the translation does not</source>
        <translation>der Ausgangstext endet auf „%1“, die Übersetzung nicht</translation>
    </message>
    <message>
        <source>the file would not read back the translation as its phrase</source>
        <translation>die Datei würde die Übersetzung nicht als ihre Phrase zurücklesen</translation>
    </message>
    <message>
        <source>%1 characters for a source of %2</source>
        <translation>%1 Zeichen für einen Ausgangstext von %2</translation>
    </message>
    <message>
        <source>%1 in another order</source>
        <translation>%1 in anderer Reihenfolge</translation>
    </message>
    <message>
        <source>no translation</source>
        <translation>keine Übersetzung</translation>
    </message>
    <message>
        <source>the translation is the source text</source>
        <translation>die Übersetzung ist der Ausgangstext</translation>
    </message>
    <message>
        <source>leading blanks differ</source>
        <translation>führende Leerzeichen unterscheiden sich</translation>
    </message>
    <message>
        <source>trailing blanks differ</source>
        <translation>abschließende Leerzeichen unterscheiden sich</translation>
    </message>
    <message>
        <source>%1 line breaks for %2</source>
        <translation>%1 Zeilenumbrüche für %2</translation>
    </message>
    <message>
        <source>%1 escaped line breaks (\n) for %2</source>
        <translation>%1 maskierte Zeilenumbrüche (\n) für %2</translation>
    </message>
    <message>
        <source>There are no phrases to work on: choose a project and one of its files first.</source>
        <translation>Es gibt keine Phrasen zu bearbeiten: wählen Sie zuerst ein Projekt und eine seiner Dateien.</translation>
    </message>
    <message>
        <source>Extract Phrases skipped what is no regular file: %1</source>
        <translation>Phrasenextraktion hat übersprungen, was keine reguläre Datei ist: %1</translation>
    </message>
    <message>
        <source>Extract Phrases could not take %1 files; the phrases of the others are stored:
</source>
        <translation>Phrasenextraktion konnte %1 Dateien nicht übernehmen; die Phrasen der übrigen sind gespeichert:
</translation>
    </message>
    <message>
        <source>Regexpr. not found in string.</source>
        <translation>Regulärer Ausdruck im Text nicht gefunden.</translation>
    </message>
    <message>
        <source>Reg.expr found:</source>
        <translation>Regulärer Ausdruck gefunden:</translation>
    </message>
    <message>
        <source>Error: &quot;%1&quot;</source>
        <translation>Fehler: „%1“</translation>
    </message>
    <message>
        <source>The expression failed on %1: %2</source>
        <translation>Der Ausdruck ist an %1 gescheitert: %2</translation>
    </message>
    <message>
        <source>There are no phrases to purge: choose a project and one of its files first.</source>
        <translation>Es gibt keine Phrasen zu bereinigen: wählen Sie zuerst ein Projekt und eine seiner Dateien.</translation>
    </message>
    <message>
        <source>No project with the id &quot;%1&quot;</source>
        <translation>Kein Projekt mit der ID „%1“</translation>
    </message>
    <message>
        <source>No file with the id &quot;%1&quot;</source>
        <translation>Keine Datei mit der ID „%1“</translation>
    </message>
    <message>
        <source>The project has no source folder: choose one with the &quot;...&quot; button beside &quot;Src path:&quot;.</source>
        <translation>Das Projekt hat keinen Quellordner: wählen Sie einen mit der Schaltfläche „...“ neben „Quellpfad:“.</translation>
    </message>
    <message>
        <source>Scan: %1 and %2 added</source>
        <translation>Suche: %1 und %2 hinzugefügt</translation>
    </message>
    <message>
        <source>%1 file</source>
        <translation>%1 Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <source>%1 folder</source>
        <translation>%1 Ordner</translation>
    </message>
    <message>
        <source>%1 folders</source>
        <translation>%1 Ordner</translation>
    </message>
    <message>
        <source>; skipped, for names that are no valid UTF-8: %1</source>
        <translation>; übersprungen, da die Namen kein gültiges UTF-8 sind: %1</translation>
    </message>
    <message>
        <source>; stopped at %1, which cannot be listed</source>
        <translation>; angehalten bei %1, das sich nicht auflisten lässt</translation>
    </message>
    <message>
        <source>%1 could not be read, so there is nothing to translate.</source>
        <translation>%1 konnte nicht gelesen werden, also gibt es nichts zu übersetzen.</translation>
    </message>
    <message>
        <source>There is nothing to save: choose a file of the project first.</source>
        <translation>Es gibt nichts zu speichern: wählen Sie zuerst eine Datei des Projekts.</translation>
    </message>
    <message>
        <source>There is no translation of %1 to save: translate it first (&quot;Translate&quot;).</source>
        <translation>Es gibt keine Übersetzung von %1 zu speichern: übersetzen Sie sie zuerst („Übersetzen“).</translation>
    </message>
    <message>
        <source>%1: the store offers no handle for writing rows in bulk</source>
        <translation>%1: der Speicher bietet keinen Zugriff, um Zeilen in großer Zahl zu schreiben</translation>
    </message>
    <message>
        <source>%1: a row of %2 values for %3 columns</source>
        <translation>%1: eine Zeile mit %2 Werten für %3 Spalten</translation>
    </message>
    <message>
        <source>--database needs a file name</source>
        <translation>--database braucht einen Dateinamen</translation>
    </message>
    <message>
        <source>%1: %2 (a server&apos;s address reads postgresql://USER@HOST:PORT/DATABASE, or postgresql://USER@/DATABASE?host=/socket/folder)</source>
        <translation>%1: %2 (die Adresse eines Servers lautet postgresql://USER@HOST:PORT/DATABASE oder postgresql://USER@/DATABASE?host=/socket/folder)</translation>
    </message>
    <message>
        <source>Cannot perform this operation on a closed dataset</source>
        <translation>Dieser Vorgang ist auf einer geschlossenen Datenmenge nicht möglich</translation>
    </message>
    <message>
        <source>Cannot perform this operation on an open dataset</source>
        <translation>Dieser Vorgang ist auf einer geöffneten Datenmenge nicht möglich</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; not found</source>
        <translation>Feld &apos;%1&apos; nicht gefunden</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value for field &apos;%2&apos;</source>
        <translation>&apos;%1&apos; ist keine gültige ganze Zahl für das Feld &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Dataset not in edit or insert mode</source>
        <translation>Datenmenge ist weder im Bearbeitungs- noch im Einfügemodus</translation>
    </message>
    <message>
        <source>Cannot add stored rows while a record is being edited</source>
        <translation>Gespeicherte Zeilen können nicht hinzugefügt werden, während ein Datensatz bearbeitet wird</translation>
    </message>
    <message>
        <source>Cannot perform this operation on an empty dataset</source>
        <translation>Dieser Vorgang ist auf einer leeren Datenmenge nicht möglich</translation>
    </message>
    <message>
        <source>The phrase cannot be stored: choose a project and one of its files first.</source>
        <translation>Die Phrase kann nicht gespeichert werden: wählen Sie zuerst ein Projekt und eine seiner Dateien.</translation>
    </message>
    <message>
        <source>%1: the translation memory needs the server&apos;s pg_trgm extension, which it lacks (on Debian it comes with the postgresql-contrib package)</source>
        <translation>%1: das Übersetzungsgedächtnis braucht die Erweiterung pg_trgm des Servers, die ihm fehlt (unter Debian kommt sie mit dem Paket postgresql-contrib)</translation>
    </message>
    <message>
        <source>The database %1 was written by a newer version of Lexifold (schema %2; this one knows %3).</source>
        <translation>Die Datenbank %1 wurde von einer neueren Version von Lexifold geschrieben (Schema %2; diese kennt %3).</translation>
    </message>
    <message>
        <source>%1: the translation memory needs SQLite&apos;s FTS5 module with the trigram tokenizer (SQLite 3.34 or later), which the SQLite library in use lacks (%2)</source>
        <translation>%1: das Übersetzungsgedächtnis braucht das FTS5-Modul von SQLite mit dem Trigramm-Tokenizer (SQLite 3.34 oder neuer), das der verwendeten SQLite-Bibliothek fehlt (%2)</translation>
    </message>
    <message>
        <source>%1: Qt&apos;s PostgreSQL driver is not installed (Debian package libqt6sql6-psql)</source>
        <translation>%1: der PostgreSQL-Treiber von Qt ist nicht installiert (Debian-Paket libqt6sql6-psql)</translation>
    </message>
    <message>
        <source>a string in double quotes was expected: %1</source>
        <translation>eine Zeichenkette in doppelten Anführungszeichen wurde erwartet: %1</translation>
    </message>
    <message>
        <source>a double quote inside a string must be written \&quot;</source>
        <translation>ein doppeltes Anführungszeichen in einer Zeichenkette muss als \&quot; geschrieben werden</translation>
    </message>
    <message>
        <source>the string ends in a lone backslash</source>
        <translation>die Zeichenkette endet auf einen einzelnen Backslash</translation>
    </message>
    <message>
        <source>\x without hexadecimal digits</source>
        <translation>\x ohne hexadezimale Ziffern</translation>
    </message>
    <message>
        <source>unknown escape \%1</source>
        <translation>unbekannte Maskierung \%1</translation>
    </message>
    <message>
        <source>this line is not part of the PO format: %1</source>
        <translation>diese Zeile gehört nicht zum PO-Format: %1</translation>
    </message>
    <message>
        <source>msgid without msgstr</source>
        <translation>msgid ohne msgstr</translation>
    </message>
    <message>
        <source>msgstr without msgid</source>
        <translation>msgstr ohne msgid</translation>
    </message>
    <message>
        <source>%1: the charset &quot;%2&quot; of its header is not known</source>
        <translation>%1: der Zeichensatz „%2“ ihres Kopfes ist unbekannt</translation>
    </message>
    <message>
        <source>%1: the file is not valid %2</source>
        <translation>%1: die Datei ist kein gültiges %2</translation>
    </message>
    <message>
        <source>Unit %1 (%2): a character of it cannot be written to XML</source>
        <translation>Einheit %1 (%2): eines ihrer Zeichen kann nicht in XML geschrieben werden</translation>
    </message>
    <message>
        <source>this is no TMX document (no &lt;tmx&gt; element)</source>
        <translation>dies ist kein TMX-Dokument (kein &lt;tmx&gt;-Element)</translation>
    </message>
    <message>
        <source>Phrase %1 (%2): the character U+%3 cannot be written to XML</source>
        <translation>Phrase %1 (%2): das Zeichen U+%3 kann nicht in XML geschrieben werden</translation>
    </message>
    <message>
        <source>only XLIFF version 1.2 is read</source>
        <translation>nur XLIFF in Version 1.2 wird gelesen</translation>
    </message>
    <message>
        <source>this is no XLIFF document (no &lt;xliff&gt; element)</source>
        <translation>dies ist kein XLIFF-Dokument (kein &lt;xliff&gt;-Element)</translation>
    </message>
    <message>
        <source>Cannot write file %1: the character &quot;%2&quot; (U+%3) at line %4 cannot be written in %5.</source>
        <translation>Datei %1 kann nicht geschrieben werden: das Zeichen „%2“ (U+%3) in Zeile %4 lässt sich in %5 nicht schreiben.</translation>
    </message>
    <message>
        <source>Unknown code page &quot;%1&quot;.</source>
        <translation>Unbekannte Codepage „%1“.</translation>
    </message>
    <message>
        <source>Cannot read file %1 with code page %2 without changing it: the bytes from offset %3 would not be written back the same. Choose the code page the file is written in.</source>
        <translation>Datei %1 kann mit Codepage %2 nicht ohne Änderung gelesen werden: die Bytes ab Position %3 würden nicht gleich zurückgeschrieben. Wählen Sie die Codepage, in der die Datei geschrieben ist.</translation>
    </message>
    <message>
        <source>Cannot write file %1: its text cannot be written in %2.</source>
        <translation>Datei %1 kann nicht geschrieben werden: ihr Text lässt sich in %2 nicht schreiben.</translation>
    </message>
    <message>
        <source>Cannot create folder %1 for file %2</source>
        <translation>Ordner %1 für Datei %2 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Cannot create file %1: %2</source>
        <translation>Datei %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Cannot write file %1: %2</source>
        <translation>Datei %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>a FIFO</source>
        <translation>ein FIFO</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>ein Gerät</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <source>no regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>Datei %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Cannot read file %1: at %2 MB it is %3.</source>
        <translation>Datei %1 kann nicht gelesen werden: mit %2 MB ist sie %3.</translation>
    </message>
    <message>
        <source>Cannot read file %1: %2</source>
        <translation>Datei %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Cannot open file %1: it is %2, not a regular file</source>
        <translation>Datei %1 kann nicht geöffnet werden: sie ist %2, keine reguläre Datei</translation>
    </message>
    <message>
        <source>larger than the 2,147 MB a script file may have</source>
        <translation>größer als die 2.147 MB, die eine Skriptdatei haben darf</translation>
    </message>
    <message>
        <source>too large to be held in memory</source>
        <translation>zu groß, um im Speicher gehalten zu werden</translation>
    </message>
    <message>
        <source>Unknown escaping rule &quot;%1&quot;: use none, backslash:CHARACTERS, json, properties or xml.</source>
        <translation>Unbekannte Maskierungsregel „%1“: verwenden Sie none, backslash:CHARACTERS, json, properties oder xml.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a language tag: use a BCP 47 tag such as de, pt-BR or zh-Hant-TW</source>
        <translation>„%1“ ist kein Sprachkennzeichen: verwenden Sie ein BCP-47-Kennzeichen wie de, pt-BR oder zh-Hant-TW</translation>
    </message>
    <message>
        <source>The expression has no group 2 for the phrase: with &quot;Use token&quot; cleared, group 1 must capture the token and group 2 the phrase.</source>
        <translation>Der Ausdruck hat keine Gruppe 2 für die Phrase: ohne „Token verwenden“ muss Gruppe 1 das Token und Gruppe 2 die Phrase erfassen.</translation>
    </message>
    <message>
        <source>line %1, token %2: read %3 instead of %4</source>
        <translation>Zeile %1, Token %2: %3 statt %4 gelesen</translation>
    </message>
    <message>
        <source>line %1: read token %2 instead of %3</source>
        <translation>Zeile %1: Token %2 statt %3 gelesen</translation>
    </message>
    <message>
        <source>line %1, token %2: not read back (expected %3); the line reads %4</source>
        <translation>Zeile %1, Token %2: nicht zurückgelesen (erwartet %3); die Zeile lautet %4</translation>
    </message>
    <message>
        <source>line %1, token %2: %3 is not escaped for the file (%4)</source>
        <translation>Zeile %1, Token %2: %3 ist für die Datei nicht maskiert (%4)</translation>
    </message>
    <message>
        <source>line %1, token %2: read %3, which the source does not hold</source>
        <translation>Zeile %1, Token %2: %3 gelesen, was der Ausgangstext nicht enthält</translation>
    </message>
    <message>
        <source>%1 was not written: the translated text does not read back as the file&apos;s phrases.</source>
        <translation>%1 wurde nicht geschrieben: der übersetzte Text liest sich nicht als die Phrasen der Datei zurück.</translation>
    </message>
    <message>
        <source>
  ... and %1 more</source>
        <translation>
  ... und %1 weitere</translation>
    </message>
    <message>
        <source>%1 is a link to %2, outside the destination folder %3; nothing was saved.</source>
        <translation>%1 ist eine Verknüpfung auf %2, außerhalb des Zielordners %3; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>The translation of %1 would be written over that file itself: choose a destination folder other than the source folder, or a replacement word; nothing was saved.</source>
        <translation>Die Übersetzung von %1 würde über diese Datei selbst geschrieben: wählen Sie einen anderen Zielordner als den Quellordner oder ein Ersatzwort; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>The project has no destination folder: choose one with the &quot;...&quot; button beside &quot;Dst path:&quot;.</source>
        <translation>Das Projekt hat keinen Zielordner: wählen Sie einen mit der Schaltfläche „...“ neben „Zielpfad:“.</translation>
    </message>
    <message>
        <source>The file name &quot;%1&quot; leads outside the destination folder %2; nothing was saved.</source>
        <translation>Der Dateiname „%1“ führt aus dem Zielordner %2 hinaus; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>Not enough &quot;)&quot;</source>
        <translation>Nicht genug „)“</translation>
    </message>
    <message>
        <source>No &quot;]&quot; found for &quot;[&quot;</source>
        <translation>Kein „]“ zu „[“ gefunden</translation>
    </message>
    <message>
        <source>Unexpected &quot;)&quot;</source>
        <translation>Unerwartetes „)“</translation>
    </message>
    <message>
        <source>%1 at pos %2</source>
        <translation>%1 an Position %2</translation>
    </message>
    <message>
        <source>%1. Doubleclick here!</source>
        <translation>%1. Hier doppelklicken!</translation>
    </message>
    <message>
        <source>%1 not found!</source>
        <translation>%1 nicht gefunden!</translation>
    </message>
    <message>
        <source>%1: the project has no such phrase</source>
        <translation>%1: das Projekt hat keine solche Phrase</translation>
    </message>
    <message>
        <source>%1: the source text changed since the export (&quot;%2&quot;, now &quot;%3&quot;)</source>
        <translation>%1: der Ausgangstext hat sich seit dem Export geändert („%2“, jetzt „%3“)</translation>
    </message>
    <message>
        <source>not a valid address</source>
        <translation>keine gültige Adresse</translation>
    </message>
    <message>
        <source>a password does not belong in the address; PGPASSWORD or the password file (~/.pgpass) give it</source>
        <translation>ein Passwort gehört nicht in die Adresse; PGPASSWORD oder die Passwortdatei (~/.pgpass) geben es an</translation>
    </message>
    <message>
        <source>the address names no database</source>
        <translation>die Adresse nennt keine Datenbank</translation>
    </message>
    <message>
        <source>the parameter %1 holds a character the driver cannot pass</source>
        <translation>der Parameter %1 enthält ein Zeichen, das der Treiber nicht weitergeben kann</translation>
    </message>
    <message>
        <source>Cannot change stored rows while a record is being edited</source>
        <translation>Gespeicherte Zeilen können nicht geändert werden, während ein Datensatz bearbeitet wird</translation>
    </message>
    <message>
        <source>No row %1, column %2</source>
        <translation>Keine Zeile %1, Spalte %2</translation>
    </message>
    <message>
        <source>another client is changing the same rows; try again when it has finished</source>
        <translation>ein anderer Client ändert dieselben Zeilen; versuchen Sie es erneut, wenn er fertig ist</translation>
    </message>
    <message>
        <source>the connection to the server was lost</source>
        <translation>die Verbindung zum Server ist abgebrochen</translation>
    </message>
    <message>
        <source>another Lexifold process is writing it; try again when it has finished</source>
        <translation>ein anderer Lexifold-Prozess schreibt sie; versuchen Sie es erneut, wenn er fertig ist</translation>
    </message>
    <message>
        <source>the file or its folder can only be read, so nothing can be changed</source>
        <translation>die Datei oder ihr Ordner kann nur gelesen werden, also lässt sich nichts ändern</translation>
    </message>
    <message>
        <source>%1 (nothing the command changed was stored)</source>
        <translation>%1 (nichts, was der Befehl geändert hat, wurde gespeichert)</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is an invalid mask at (%2)</source>
        <translation>&apos;%1&apos; ist eine ungültige Maske an (%2)</translation>
    </message>
    <message>
        <source>Extract: %1 phrases from %2 files, %3 new</source>
        <translation>Extrahieren: %1 Phrasen aus %2 Dateien, %3 neu</translation>
    </message>
    <message>
        <source>%1 values for %2 columns</source>
        <translation>%1 Werte für %2 Spalten</translation>
    </message>
    <message>
        <source>A stored row of %1 values for %2 columns</source>
        <translation>Eine gespeicherte Zeile mit %1 Werten für %2 Spalten</translation>
    </message>
    <message>
        <source>Changed by someone else since you opened it (phrase %1)</source>
        <translation>Von jemand anderem geändert, seit Sie es geöffnet haben (Ausdruck %1)</translation>
    </message>
    <message>
        <source>Deleted by someone else since you opened it (phrase %1)</source>
        <translation>Von jemand anderem gelöscht, seit Sie es geöffnet haben (Ausdruck %1)</translation>
    </message>
    <message>
        <source>Lexifold ver. %1 beta</source>
        <translation>Lexifold Version %1 Beta</translation>
    </message>
    <message>
        <source>TRegExpr(exec): ExecNext Without Exec[Pos]</source>
        <translation>TRegExpr(exec): ExecNext ohne vorheriges Exec[Pos]</translation>
    </message>
    <message>
        <source>TRegExpr(comp): Invalid Character (a lone UTF-16 surrogate)</source>
        <translation>TRegExpr(comp): Ungültiges Zeichen (ein einzelnes UTF-16-Surrogat)</translation>
    </message>
    <message>
        <source>TRegExpr(comp): Bad Hex Code</source>
        <translation>TRegExpr(comp): Ungültiger Hex-Code</translation>
    </message>
    <message>
        <source>TRegExpr(comp): Hex Code Is Too Big (at most \x{FF})</source>
        <translation>TRegExpr(comp): Hex-Code zu groß (höchstens \x{FF})</translation>
    </message>
    <message>
        <source>TRegExpr(comp): Bad Hex Code (that byte is no character of its own in the project&apos;s code page)</source>
        <translation>TRegExpr(comp): Ungültiger Hex-Code (dieses Byte ist in der Codepage des Projekts kein eigenes Zeichen)</translation>
    </message>
    <message>
        <source>TRegExpr(comp): Trailing \</source>
        <translation>TRegExpr(comp): \ am Ende</translation>
    </message>
    <message>
        <source>TRegExpr(comp): Unmatched []</source>
        <translation>TRegExpr(comp): [] nicht geschlossen</translation>
    </message>
    <message>
        <source>TRegExpr(comp): {} Argument Too Big (at most 65535)</source>
        <translation>TRegExpr(comp): {}-Argument zu groß (höchstens 65535)</translation>
    </message>
    <message>
        <source>TRegExpr(comp): Incorrect {} Braces</source>
        <translation>TRegExpr(comp): Fehlerhafte {}-Klammern</translation>
    </message>
    <message>
        <source>TRegExpr(comp): {} Min Greater Than Max</source>
        <translation>TRegExpr(comp): {}-Minimum größer als Maximum</translation>
    </message>
    <message>
        <source>TRegExpr(comp): ParseReg Unmatched ()</source>
        <translation>TRegExpr(comp): ParseReg () nicht gepaart</translation>
    </message>
    <message>
        <source>TRegExpr(comp): Unclosed (?#Comment</source>
        <translation>TRegExpr(comp): (?#Kommentar nicht geschlossen</translation>
    </message>
    <message>
        <source>TRegExpr(comp): ParseReg Too Many ()</source>
        <translation>TRegExpr(comp): ParseReg zu viele ()</translation>
    </message>
    <message>
        <source>TRegExpr(comp): Unrecognized Modifier</source>
        <translation>TRegExpr(comp): Unbekannter Modifikator</translation>
    </message>
    <message>
        <source>TRegExpr(comp): Invalid [] Range</source>
        <translation>TRegExpr(comp): Ungültiger []-Bereich</translation>
    </message>
    <message>
        <source>TRegExpr(comp): Nested *?+</source>
        <translation>TRegExpr(comp): Verschachteltes *?+</translation>
    </message>
    <message>
        <source>TRegExpr(comp): ?+* Follows Nothing</source>
        <translation>TRegExpr(comp): ?+* folgt auf nichts</translation>
    </message>
    <message>
        <source>TRegExpr(exec): Not Assigned Expression Property</source>
        <translation>TRegExpr(exec): Kein Ausdruck zugewiesen</translation>
    </message>
    <message>
        <source>TRegExpr(comp): %1</source>
        <translation>TRegExpr(comp): %1</translation>
    </message>
    <message>
        <source>TRegExpr(exec): Offset Must Be Greater Than 0</source>
        <translation>TRegExpr(exec): Offset muss größer als 0 sein</translation>
    </message>
    <message>
        <source>TRegExpr(exec): Search stopped at its limit: the expression tries too many ways to match this text</source>
        <translation>TRegExpr(exec): Suche an ihrer Grenze abgebrochen: der Ausdruck probiert zu viele Wege, diesen Text zu treffen</translation>
    </message>
    <message>
        <source>TRegExpr(exec): %1</source>
        <translation>TRegExpr(exec): %1</translation>
    </message>
    <message>
        <source>%1 (pos %2)</source>
        <translation>%1 (Pos. %2)</translation>
    </message>
    <message>
        <source>The project has no file with the id &quot;%1&quot;.</source>
        <translation>Das Projekt hat keine Datei mit der ID „%1“.</translation>
    </message>
    <message>
        <source>FOREIGN KEY constraint failed: %1 is no longer a file of the project (another client deleted it meanwhile); none of its phrases were stored</source>
        <translation>FOREIGN KEY constraint failed: %1 ist keine Datei des Projekts mehr (ein anderer Client hat sie inzwischen gelöscht); keine ihrer Phrasen wurde gespeichert</translation>
    </message>
    <message>
        <source>%1 (what the command changed since its last commit was not stored)</source>
        <translation>%1 (was der Befehl seit seinem letzten Festschreiben geändert hat, wurde nicht gespeichert)</translation>
    </message>
    <message>
        <source>FOREIGN KEY constraint failed: the project %1 is gone (another client deleted it meanwhile); no file was stored</source>
        <translation>FOREIGN KEY constraint failed: das Projekt %1 gibt es nicht mehr (ein anderer Client hat es inzwischen gelöscht); keine Datei wurde gespeichert</translation>
    </message>
    <message>
        <source>files done: %1/%2</source>
        <translation>Dateien fertig: %1/%2</translation>
    </message>
    <message>
        <source>phrases done: %1/%2</source>
        <translation>Phrasen fertig: %1/%2</translation>
    </message>
    <message>
        <source>files and folders found: %1</source>
        <translation>Dateien und Ordner gefunden: %1</translation>
    </message>
</context>
<context>
    <name>TServerDialogs</name>
    <message>
        <source>Connect to server</source>
        <translation>Mit Server verbinden</translation>
    </message>
    <message>
        <source>The PostgreSQL server&apos;s address, e.g. postgresql://USER@HOST:5432/DATABASE?sslmode=require or postgresql://USER@/DATABASE?host=/socket/folder:</source>
        <translation>Die Adresse des PostgreSQL-Servers, z. B. postgresql://USER@HOST:5432/DATABASE?sslmode=require oder postgresql://USER@/DATABASE?host=/socket/folder:</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>The server %1 asks for a password:</source>
        <translation>Der Server %1 verlangt ein Passwort:</translation>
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
        <translation>Änderung der Phrase %1</translation>
    </message>
</context>
<context>
    <name>lexifold::TCellFitMark</name>
    <message>
        <source>Does not fit the file</source>
        <translation>Passt nicht in die Datei</translation>
    </message>
    <message>
        <source>The file&apos;s expression would not read this translation back: it would break the file.</source>
        <translation>Der Ausdruck der Datei würde diese Übersetzung nicht wieder lesen: sie würde die Datei beschädigen.</translation>
    </message>
</context>
<context>
    <name>lexifold::TChangedElsewhereBox</name>
    <message>
        <source>Changed by someone else since you opened it</source>
        <translation>Von jemand anderem geändert, seit Sie es geöffnet haben</translation>
    </message>
    <message>
        <source>Theirs</source>
        <translation>Deren Fassung</translation>
    </message>
    <message>
        <source>Yours</source>
        <translation>Ihre Fassung</translation>
    </message>
    <message>
        <source>Keep theirs</source>
        <translation>Deren Fassung behalten</translation>
    </message>
    <message>
        <source>Keep yours</source>
        <translation>Ihre Fassung behalten</translation>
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
    <name>lexifold::TEscapingEditor</name>
    <message>
        <source>How the files write text inside their strings: &quot;does not fit&quot; and &quot;Escape for the file&quot; follow this rule</source>
        <translation>Wie die Dateien Text in ihren Zeichenketten schreiben: „passt nicht“ und „Für die Datei maskieren“ folgen dieser Regel</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Backslash before</source>
        <translation>Backslash vor</translation>
    </message>
    <message>
        <source>JSON strings</source>
        <translation>JSON-Zeichenketten</translation>
    </message>
    <message>
        <source>.properties values</source>
        <translation>.properties-Werte</translation>
    </message>
    <message>
        <source>XML/HTML entities</source>
        <translation>XML/HTML-Entitäten</translation>
    </message>
    <message>
        <source>characters</source>
        <translation>Zeichen</translation>
    </message>
    <message>
        <source>The characters that take a backslash, such as &apos; and \ for PHP single quotes</source>
        <translation>Die Zeichen, vor die ein Backslash kommt, etwa &apos; und \ für PHP in einfachen Anführungszeichen</translation>
    </message>
    <message>
        <source>Escaping:</source>
        <translation>Maskierung:</translation>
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
    <message>
        <source>Pos: %1, Len: %2</source>
        <translation>Pos.: %1, Länge: %2</translation>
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
        <translation>Der Ausdruck der Datei würde diese Übersetzung nicht wieder lesen: sie würde die Datei beschädigen.</translation>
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
    <message>
        <source>Connect to server...</source>
        <translation>Mit Server verbinden...</translation>
    </message>
</context>
</TS>
