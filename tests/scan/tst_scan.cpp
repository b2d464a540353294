/*
 * Tests file masks, entry attributes and folder walks with their attribute, size and date filters,
 * by running them on tables of cases and on small real trees in temporary folders. A walk test
 * typically builds a tree with MakeTree, sets the search's fields, attaches a Recorder, runs
 * Execute and then compares what the callbacks were told. The recorder cuts the root off reported
 * paths, so expectations do not depend on where the temporary folder lies. A file system lists a
 * folder in no fixed order, so names are sorted before they are compared with a literal list;
 * order itself is checked only between events of one walk or between two walks of the same tree.
 */
#include "scan/EMaskError.h"
#include "scan/EasyFileSearch.h"
#include "scan/FileMask.h"
#include "scan/FileSearch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lexifold;

namespace {

using Options = QList<TOptionsKind>;

// Builds a tree under root: a name ending in "/" is a folder, "name=text" a file with content.
void MakeTree(const QString &root, const QStringList &entries)
{
    // QVERIFY returns from the function it stands in, so a failure here marks the test as failed
    // and ends MakeTree, but by default the calling test goes on with an incomplete tree.
    QVERIFY(QDir().mkpath(root));
    for (const QString &entry : entries) {
        // mkpath makes missing parents as well, but opening a file does not. A folder must
        // therefore come before the files in it, as "sub/" comes before "sub/c.php".
        if (entry.endsWith(u'/')) {
            QVERIFY(QDir().mkpath(root + u'/' + entry));
            continue;
        }
        // The first "=" splits name from content: for "five.txt=12345" it is at index 8, giving
        // the name "five.txt" and the content "12345". Without "=" the index is -1 and the file
        // stays empty. A name built here thus cannot hold "=".
        const qsizetype eq = entry.indexOf(u'=');
        const QString name = eq < 0 ? entry : entry.left(eq);
        // The file object lives for one turn of the loop; its destructor flushes and closes the
        // file, so the content is on disk before a walk looks at it.
        QFile file(root + u'/' + name);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.fileName()));
        if (eq >= 0)
            file.write(entry.mid(eq + 1).toUtf8());
    }
}

// Everything one walk told its caller.
struct Recorder {
    // The caller must pass the root with its trailing "/". Without it a name would be cut one
    // character too early and begin with "/".
    explicit Recorder(QString rootPath) : root(std::move(rootPath)) {}

    QString root; // with trailing "/"; reported names are made relative to it
    // Keeps the order of the reports and any repeats, so an entry reported twice shows up as a
    // wrong count or list. The hash below would hide that, since a second insert replaces the
    // first.
    QStringList reported;
    QHash<QString, TFileInformations> byName;
    // The paths exactly as the folder event gave them, not made relative, because some tests check
    // whether a trailing "/" is there.
    QStringList folders;
    // A list and not a single value, so that tests can tell one final report from none or from
    // several.
    QList<TStatistics> statistics;

    // The callbacks hold the address of this recorder, so it has to stay alive and in place while
    // the search runs. Attaching another recorder replaces all three callbacks, which lets one
    // search serve several walks.
    void Attach(TFileSearch &search)
    {
        search.OnFileFinded = [this](const TFileInformations &info) {
            // Inside a callback QVERIFY leaves only the lambda. An entry with a bad path is then
            // not recorded, and the walk carries on although the test is already marked as failed.
            QVERIFY2(info.Path.endsWith(u'/'), qPrintable(info.Path));
            QVERIFY2(info.Path.startsWith(root), qPrintable(info.Path));
            // With root "/tmp/x/tree/", the path "/tmp/x/tree/sub/" and the name "c.php" give
            // "sub/c.php"; an entry directly in the root gives just its name.
            const QString relative = info.Path.mid(root.size()) + info.Name;
            reported << relative;
            byName.insert(relative, info);
        };
        search.OnChangeFolder = [this](const QString &path) { folders << path; };
        search.OnStatistics = [this](const TStatistics &stats) { statistics << stats; };
    }

    // Sorts a copy, so the order of arrival in reported stays available to tests that need it. The
    // comparison is by character code: "." comes before capitals and capitals before small
    // letters, which is the order of the expected lists.
    QStringList Sorted() const
    {
        QStringList sorted = reported;
        sorted.sort();
        return sorted;
    }
};

// Writes every kind that OptionKinds lists, switching off those not named, so the outcome does not
// depend on the defaults of TFileSearch.
void SetOptions(TFileSearch &search, const Options &options)
{
    for (TOptionsKind kind : TEasyFileSearch::OptionKinds())
        search.Option(kind) = options.contains(kind);
}

// Built once from the component's own list of kinds, so rows that ask for everything need no
// change when a kind is added there.
const Options AllOptions(TEasyFileSearch::OptionKinds().begin(), TEasyFileSearch::OptionKinds().end());

// Repeats "*a", so a count of 2 gives "*a*a" and the length is twice the count. The mask tests use
// it to stand on both sides of the limit on starred items.
QString StarredLetters(int count)
{
    QString mask;
    for (int i = 0; i < count; ++i)
        mask += QStringLiteral("*a");
    return mask;
}

// Takes its argument by value and sorts that copy; the caller's list keeps its order.
QStringList SortedList(QStringList list)
{
    list.sort();
    return list;
}

// Every event of one walk in the order it came, then what the walk said at its end.
QStringList WalkLog(TFileSearch &search)
{
    // The callbacks refer to this local list, so they serve only the Execute call below. A caller
    // that wants to walk again with the same search has to set them anew.
    QStringList log;
    search.OnChangeFolder = [&](const QString &path) { log << QStringLiteral("folder ") + path; };
    search.OnFileFinded = [&](const TFileInformations &info) {
        // The entry's attributes, size and time go into the line too, so two logs are equal only
        // if these agree as well as the names.
        log << QStringLiteral("entry %1%2 attr %3 size %4 written %5")
                   .arg(info.Path, info.Name)
                   .arg(info.Attr)
                   .arg(info.Size)
                   .arg(info.LastWriteTime.toString(Qt::ISODateWithMs));
    };
    search.OnStatistics = [&](const TStatistics &stats) {
        log << QStringLiteral("found %1 files, %2 folders").arg(stats.FilesFound).arg(stats.FoldersFound);
    };
    // The result, the failed folder and the skipped names are read after Execute and appended
    // last. Two walks with the same events but a different ending therefore still give different
    // logs.
    const bool listedAll = search.Execute();
    log << QStringLiteral("listed all: %1, failed at \"%2\"").arg(listedAll).arg(search.FailedFolder());
    log << search.SkippedNames();
    return log;
}

// Folders of many small files, as a source tree holds them: more entries than one hand-over
// between the threads carries.
void MakeWideTree(const QString &root, int folders, int filesEach)
{
    // With 8 folders and 150 files each this makes 1208 entries. Files with an even number end in
    // "php" and odd ones in "txt", so a mask of "*.php" picks half of them.
    QStringList entries;
    for (int f = 0; f < folders; ++f) {
        entries << QStringLiteral("f%1/").arg(f);
        for (int i = 0; i < filesEach; ++i)
            entries << QStringLiteral("f%1/page%2.%3")
                           .arg(f)
                           .arg(i)
                           .arg(i % 2 ? QStringLiteral("txt") : QStringLiteral("php"));
    }
    MakeTree(root, entries);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test itself: it fills the table for the slot of the same name, which then runs once per
// row. There are no members and no init or cleanup slots, so nothing passes from one test to the
// next.
class tst_Scan : public QObject {
    Q_OBJECT

private slots:
    void maskMatches_data();
    void maskMatches();
    void maskErrors_data();
    void maskErrors();

    void attributes_data();
    void attributes();

    void walkReports_data();
    void walkReports();
    void walkIsBreadthFirst();
    void rootWithoutTrailingSeparator();
    void missingRoot_data();
    void missingRoot();
    void unlistableSubfolderEndsWalk();
    void linkLoopsAreWalkedOnce();
    void excludedFolderIsLeftOut();
    void namesThatAreNoTextAreSkipped();
    void readOnlyFiles();
    void sizesAndEmptyFiles();
    void largeFileSizeIsNotTruncated();
    void withoutStatusTheSameEntries_data();
    void withoutStatusTheSameEntries();
    void sizeFilter_data();
    void sizeFilter();
    void dateFilter_data();
    void dateFilter();
    void invalidMaskStopsBeforeListing();
    void callbackErrorEndsWalk();
    void walkAheadTellsTheSame_data();
    void walkAheadTellsTheSame();
    void callbackErrorStopsTheWalkAhead_data();
    void callbackErrorStopsTheWalkAhead();

    void componentDefaults();
    void componentCopiesSettings_data();
    void componentCopiesSettings();
    void componentForwardsEvents();
};

// Rows for the mask rules. A mask has to cover the whole name, ASCII letters match in either case,
// "*" takes any run of characters including none, "?" takes exactly one, and a set in brackets
// stands for one character.
void tst_Scan::maskMatches_data()
{
    // clang-format off
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");

    QTest::newRow("extension") << "*.php" << "index.php" << true;
    QTest::newRow("extension in capitals") << "*.php" << "INDEX.PHP" << true;
    QTest::newRow("mask in capitals") << "*.PHP" << "Index.pHp" << true;
    QTest::newRow("longer extension") << "*.php" << "index.phps" << false;
    QTest::newRow("whole name must match") << "*.php" << "index.php.bak" << false;
    // "*.*" is taken literally here and needs a dot in the name. The walk treats folders
    // differently under this mask; see the rows of walkReports.
    QTest::newRow("star-dot-star needs a dot") << "*.*" << "readme" << false;
    QTest::newRow("star-dot-star leading dot") << "*.*" << ".htaccess" << true;
    QTest::newRow("star-dot-star trailing dot") << "*.*" << "name." << true;
    QTest::newRow("star alone") << "*" << "readme" << true;
    QTest::newRow("adjacent stars act as one") << "a***b" << "ab" << true;
    QTest::newRow("question mark takes one") << "a?c" << "abc" << true;
    QTest::newRow("question mark is not empty") << "a?c" << "ac" << false;
    QTest::newRow("question mark not two") << "a?c" << "abbc" << false;
    // A star that took the shortest run would match "ab" at index 1 and again at index 4, leaving
    // a last "ab" over. The match succeeds only if the second star is widened to take "yab".
    QTest::newRow("star backtracks") << "*ab*ab" << "xabyabab" << true;
    // There is no "b" to find, so every way of spreading the stars over the twenty letters fails.
    // A matcher that tried them all in turn would take very long on masks of this shape.
    QTest::newRow("star backtracks and fails") << "*a*a*a*b" << "aaaaaaaaaaaaaaaaaaaa" << false;
    QTest::newRow("range takes capital") << "[a-c]*" << "Bravo" << true;
    QTest::newRow("range excludes d") << "[a-c]*" << "delta" << false;
    QTest::newRow("negated range excludes B") << "[!a-c]*" << "Bravo" << false;
    QTest::newRow("negated range takes d") << "[!a-c]*" << "delta" << true;
    // The bounds are put in upper case like the name, so "[A-z]" means A to Z. The underscore has
    // a code between "Z" and "a" and would be inside the range if the bounds were compared as
    // written.
    QTest::newRow("range bounds in upper case") << "[A-z]" << "_" << false;
    QTest::newRow("range bounds in upper case, letter") << "[A-z]" << "q" << true;
    QTest::newRow("set of single characters") << "[xyz].txt" << "Y.txt" << true;
    QTest::newRow("set is one character") << "[xyz].txt" << "xy.txt" << false;
    // "a-c" is complete after the "c", so the next dash cannot start a range from it. The set
    // holds a to c, the dash and "e", which is why "d" fails in the next row.
    QTest::newRow("dash after a range stands for itself") << "[a-c-e]" << "-" << true;
    QTest::newRow("range end is not a start") << "[a-c-e]" << "d" << false;
    QTest::newRow("dash before close stands for itself") << "[x-]" << "-" << true;
    QTest::newRow("open bracket inside set") << "[[]*" << "[draft]" << true;
    // A semicolon does not separate two masks: "*.php;*.inc" is one mask that wants a literal ";"
    // in the name.
    QTest::newRow("semicolon is itself") << "*.php;*.inc" << "a.php" << false;
    QTest::newRow("semicolon in the name") << "*.php;*.inc" << "a.php;b.inc" << true;
    // Case is ignored for ASCII letters only, so a small and a capital a with diaeresis are
    // different characters to a mask.
    QTest::newRow("non-ASCII letters keep case") << "\u00e4*" << "\u00c4pfel" << false;
    QTest::newRow("non-ASCII exact") << "\u00e4*" << "\u00e4pfel" << true;
    // Thirty starred items are the most a mask may have. The name is in capitals, so the row also
    // shows that long masks ignore case; maskErrors has the rows one step above the limit.
    QTest::newRow("thirty starred items are allowed") << StarredLetters(30) << QString(30, u'A') << true;
    QTest::newRow("empty mask") << "" << "a" << false;
    QTest::newRow("empty mask, empty name") << "" << "" << true;
    // The part after the star is longer than the name here, and in the next row exactly as long. A
    // matcher that compares the end first has to check the length before it steps back from the
    // end of the name.
    QTest::newRow("name shorter than the end") << "*.php" << "php" << false;
    QTest::newRow("the end is the whole name") << "*.php" << ".php" << true;
    QTest::newRow("set at the end") << "page*[0-9]" << "page12" << true;
    QTest::newRow("set at the end fails") << "page*[0-9]" << "page1x" << false;
    QTest::newRow("no star, one short") << "a?c" << "ab" << false;
    // The end ".php" fits but the name does not begin with "b". Comparing the end alone would
    // accept it.
    QTest::newRow("star in the middle, end fits, start does not") << "b*.php" << "a.php" << false;
    QTest::newRow("leading star, a star inside the end") << "*.p*p" << "a.pxp" << true;
    QTest::newRow("leading star, end with a set") << "*.[pt]hp" << "x.thp" << true;
    QTest::newRow("leading star, end with a set fails") << "*.[pt]hp" << "x.php.bak" << false;
    // clang-format on
}

void tst_Scan::maskMatches()
{
    QFETCH(QString, mask);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(TFileMask(mask).Matches(name), matches);
}

// Positions count from 1. An error noticed at the end of the mask is placed one past the last
// character, so "[abc" with its four characters gives 5.
void tst_Scan::maskErrors_data()
{
    // clang-format off
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("position");

    QTest::newRow("set left open") << "[abc" << 5;
    QTest::newRow("set left open after text") << "*.[ph" << 6;
    QTest::newRow("set open after a dash") << "[x-" << 4;
    // An empty set is noticed at the closing bracket, the third character here, not where the set
    // opens.
    QTest::newRow("empty set") << "a[]" << 3;
    QTest::newRow("empty negated set") << "[!]" << 3;
    // A range that runs backwards adds no character. The set is therefore still empty when "]" is
    // reached, and that bracket, the sixth character, is the position reported.
    QTest::newRow("set that is only a backward range") << "x[c-a]" << 6;
    // A dash with nothing before it has no start for a range and is refused at its own position,
    // also after "!". A dash later in a set can be accepted, as "[x-]" in maskMatches shows.
    QTest::newRow("dash first in set") << "[-a]" << 2;
    QTest::newRow("dash first in negated set") << "[!-a]" << 3;
    // In both rows the 31st star is character 61 and the error is placed at 62, the character
    // after it: the last "a" in this row, one past the end of the mask in the next.
    QTest::newRow("31 starred letters") << StarredLetters(31) << 62;
    QTest::newRow("30 starred letters and a closing star") << StarredLetters(30) + u'*' << 62;
    // clang-format on
}

void tst_Scan::maskErrors()
{
    QFETCH(QString, mask);
    QFETCH(int, position);
    try {
        // The constructor itself has to throw, since nothing is matched here. If it returns, QFAIL
        // ends the test as failed; by default it does so by returning, so the catch below does not
        // see it.
        TFileMask compiled(mask);
        QFAIL("the mask was accepted");
    } catch (const EMaskError &error) {
        QCOMPARE(error.position(), position);
        // The message quotes the whole mask and repeats the position, so both ways of reading the
        // position have to agree.
        QCOMPARE(error.message(), QStringLiteral("'%1' is an invalid mask at (%2)").arg(mask).arg(position));
    }
}

// The expected values add up bit by bit: 0x20 for a regular file, 0x10 for a folder, 0x04 for
// anything else, plus 0x02 when the name starts with a dot and 0x01 when it is not writable. The
// hidden folder that is not writable is thus 0x10 + 0x02 + 0x01 = 0x13.
void tst_Scan::attributes_data()
{
    // clang-format off
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<quint32>("attr");

    QTest::newRow("plain file") << int(S_IFREG | 0644) << "a.txt" << true << quint32(0x20);
    QTest::newRow("file not writable") << int(S_IFREG | 0444) << "a.txt" << false << quint32(0x21);
    QTest::newRow("hidden file") << int(S_IFREG | 0644) << ".env" << true << quint32(0x22);
    QTest::newRow("folder") << int(S_IFDIR | 0755) << "sub" << true << quint32(0x10);
    QTest::newRow("hidden folder not writable") << int(S_IFDIR | 0555) << ".git" << false << quint32(0x13);
    // Sockets, pipes and devices count as system entries and get no archive bit, whatever their
    // permission bits are.
    QTest::newRow("socket") << int(S_IFSOCK | 0755) << "s" << true << quint32(0x04);
    QTest::newRow("pipe") << int(S_IFIFO | 0644) << "p" << true << quint32(0x04);
    QTest::newRow("device") << int(S_IFCHR | 0666) << "null" << true << quint32(0x04);
    // A mode that still says "link" belongs to a link whose target cannot be reached. It gets 0x04
    // like other special entries, and 0x02 for its leading dot.
    QTest::newRow("dangling link") << int(S_IFLNK | 0777) << ".gone" << true << quint32(0x06);
    // clang-format on
}

void tst_Scan::attributes()
{
    QFETCH(int, mode);
    QFETCH(QString, name);
    QFETCH(bool, writable);
    QFETCH(quint32, attr);
    // Whether the entry is writable is a separate argument, because permission bits alone do not
    // say what the current user may do.
    QCOMPARE(EntryAttributes(mode_t(mode), name, writable), attr);
}

// One tree for the attribute and mask rows: hidden entries, a file without a dot,
// an empty file, nested folders, a hidden folder, a folder with a dot, a pipe.
static QString MakeStandardTree(const QTemporaryDir &dir)
{
    // The tree is removed together with the QTemporaryDir, so the caller has to keep that object
    // until its walk is over.
    const QString root = dir.path() + QStringLiteral("/tree");
    MakeTree(root, {"a.php=x", "B.PHP=yy", "readme=text", ".hidden.php", "empty.txt", "sub/", "sub/c.php",
                    "sub/deeper/", "sub/deeper/d.php", ".hid/", ".hid/e.php", ".hid/.inner", "dot.dir/"});
    // A failure is only logged here because the function returns a value and QVERIFY cannot be
    // used in it. The rows that expect "pipe" would then fail.
    if (mkfifo(QFile::encodeName(root + QStringLiteral("/pipe")).constData(), 0644) != 0)
        qWarning("mkfifo failed");
    // The path is returned with its trailing "/", ready for Recorder and for appending names.
    return root + u'/';
}

void tst_Scan::walkReports_data()
{
    // clang-format off
    QTest::addColumn<Options>("options");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("expected");

    // Under "*.*" the files "readme" and "pipe" are left out for want of a dot, yet the folders
    // "sub" and "sub/deeper" are expected. With this mask a folder is reported whether or not its
    // name has a dot.
    QTest::newRow("everything, star-dot-star")
        << AllOptions << "*.*"
        << QStringList{".hid", ".hid/.inner", ".hid/e.php", ".hidden.php", "B.PHP", "a.php", "dot.dir",
                       "empty.txt", "sub", "sub/c.php", "sub/deeper", "sub/deeper/d.php"};
    // The mask decides what is reported, not what is walked: "sub" does not match "*.php" and is
    // absent, but "sub/c.php" inside it is found.
    QTest::newRow("everything, php")
        << AllOptions << "*.php"
        << QStringList{".hid/e.php", ".hidden.php", "B.PHP", "a.php", "sub/c.php", "sub/deeper/d.php"};
    QTest::newRow("everything, star")
        << AllOptions << "*"
        << QStringList{".hid", ".hid/.inner", ".hid/e.php", ".hidden.php", "B.PHP", "a.php", "dot.dir",
                       "empty.txt", "pipe", "readme", "sub", "sub/c.php", "sub/deeper", "sub/deeper/d.php"};
    // Without okIncludeSubfolder the folders in the root are still reported as entries, but
    // nothing below them is.
    QTest::newRow("root only")
        << Options{TOptionsKind::okLookForAnyFile} << "*.*"
        << QStringList{".hid", ".hidden.php", "B.PHP", "a.php", "dot.dir", "empty.txt", "sub"};
    QTest::newRow("folders only")
        << Options{TOptionsKind::okIncludeSubfolder, TOptionsKind::okLookForDirectory} << "*.*"
        << QStringList{".hid", "dot.dir", "sub", "sub/deeper"};
    QTest::newRow("folders only, named mask")
        << Options{TOptionsKind::okIncludeSubfolder, TOptionsKind::okLookForDirectory} << "*.dir"
        << QStringList{"dot.dir"};
    // An entry is hidden by its own name alone. ".hid/e.php" is missing although its folder is
    // hidden, and the folder is walked even though okLookForDirectory is off.
    QTest::newRow("hidden only, hidden folder still walked")
        << Options{TOptionsKind::okIncludeSubfolder, TOptionsKind::okLookForHiddenFile} << "*"
        << QStringList{".hid", ".hid/.inner", ".hidden.php"};
    // This selects the regular files, hidden ones included, and leaves out folders and the pipe. A
    // single matching attribute is enough: ".hidden.php" is reported although okLookForHiddenFile
    // is off.
    QTest::newRow("archive only")
        << Options{TOptionsKind::okIncludeSubfolder, TOptionsKind::okLookForArchiveFile} << "*"
        << QStringList{".hid/.inner", ".hid/e.php", ".hidden.php", "B.PHP", "a.php", "empty.txt", "readme",
                       "sub/c.php", "sub/deeper/d.php"};
    QTest::newRow("system only")
        << Options{TOptionsKind::okIncludeSubfolder, TOptionsKind::okLookForSystemFile} << "*"
        << QStringList{"pipe"};
    // okIncludeSubfolder chooses where to look and not what to report, so on its own it yields an
    // empty result from a walk that still succeeds.
    QTest::newRow("no option at all") << Options{TOptionsKind::okIncludeSubfolder} << "*" << QStringList{};
    // clang-format on
}

void tst_Scan::walkReports()
{
    // QFETCH finds a column by its name and checks the type, so the variable names and types here
    // must be the same as in addColumn.
    QFETCH(Options, options);
    QFETCH(QString, mask);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    const QString root = MakeStandardTree(dir);
    TFileSearch search;
    SetOptions(search, options);
    search.Filter = mask;
    search.RootPath = root;
    Recorder recorder(root);
    recorder.Attach(search);

    // True means that the folders to be walked could be listed. It says nothing about matches, as
    // the row with an empty expectation shows.
    QVERIFY(search.Execute());
    QCOMPARE(recorder.Sorted(), expected);
    QCOMPARE(search.FailedFolder(), QString());

    int folders = 0;
    for (const TFileInformations &info : std::as_const(recorder.byName)) {
        const bool isFolder = (info.Attr & FileAttr::Directory) != 0;
        // A bool adds 0 or 1, so this counts the reported folders for the comparison with the
        // statistics below.
        folders += isFolder;
        QCOMPARE(bool(info.Attr & FileAttr::Hidden), info.Name.startsWith(u'.'));
        // The pipe is the only entry in the standard tree that is neither a folder nor a regular
        // file, so it is the one exception to "not a folder means archive".
        QCOMPARE(bool(info.Attr & FileAttr::Archive), !isFolder && info.Name != u"pipe");
    }
    QCOMPARE(recorder.statistics.size(), 1);
    // The statistics count reported entries, not walked folders. For "*.php" the sum is 0 folders
    // and 6 files although subfolders were entered; the pipe counts as a file.
    QCOMPARE(recorder.statistics[0].FoldersFound, folders);
    QCOMPARE(recorder.statistics[0].FilesFound, int(expected.size()) - folders);
}

void tst_Scan::walkIsBreadthFirst()
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/bfs");
    // Three levels with branches are needed to tell the orders apart: going deep first would list
    // a/a1 before b, or b before a, depending on the order in which the root is listed.
    MakeTree(root, {"a/", "a/a1/", "a/a1/deep/", "b/", "b/b1/", "b/b2/", "c/", "c/f.txt"});

    TFileSearch search;
    search.okIncludeSubfolder = true;
    search.Filter = QStringLiteral("*");
    search.RootPath = root + u'/';
    Recorder recorder(root + u'/');
    recorder.Attach(search);
    QVERIFY(search.Execute());

    // value(0) gives an empty string when no folder was announced, so the comparison fails in that
    // case and the test does not stop on a bad index.
    QCOMPARE(recorder.folders.value(0), root + u'/');
    // The root is announced as it was given, with its "/", while the folders found below it are
    // announced without one.
    for (const QString &folder : recorder.folders.mid(1))
        QVERIFY2(!folder.endsWith(u'/'), qPrintable(folder));

    // Each folder entry is queued as it is listed, so the folders are listed exactly in the
    // order their entries were reported: a queue, first in, first out.
    QStringList reportedFolders;
    for (const QString &name : std::as_const(recorder.reported)) {
        if (recorder.byName[name].Attr & FileAttr::Directory)
            reportedFolders << root + u'/' + name;
    }
    // This compares two lists from the same walk, so it holds for whatever order the file system
    // lists the names in.
    QCOMPARE(recorder.folders.mid(1), reportedFolders);
    QCOMPARE(recorder.Sorted(), QStringList({"a", "a/a1", "a/a1/deep", "b", "b/b1", "b/b2", "c", "c/f.txt"}));
}

void tst_Scan::rootWithoutTrailingSeparator()
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/plain");
    MakeTree(root, {"one.txt", "sub/", "sub/two.txt"});

    TFileSearch search;
    search.okIncludeSubfolder = true;
    // The root has no "/" at its end here. The folder event must give it back unchanged, while the
    // path of an entry must still end in "/" so that path and name can be joined.
    search.RootPath = root;
    QStringList folders;
    QStringList paths;
    search.OnChangeFolder = [&](const QString &path) { folders << path; };
    // The "|" marks where the path ends and the name begins, so a separator on the wrong side
    // shows. It also sorts after small letters, which puts the path through "sub/" first in the
    // expected list.
    search.OnFileFinded = [&](const TFileInformations &info) { paths << info.Path + u'|' + info.Name; };
    QVERIFY(search.Execute());

    QCOMPARE(folders, QStringList({root, root + QStringLiteral("/sub")}));
    QCOMPARE(SortedList(paths), QStringList({root + QStringLiteral("/sub/|two.txt"), root + QStringLiteral("/|one.txt"),
                                             root + QStringLiteral("/|sub")}));
}

void tst_Scan::missingRoot_data()
{
    // clang-format off
    QTest::addColumn<QString>("relativeRoot");
    QTest::newRow("missing folder") << "nowhere";
    QTest::newRow("missing folder with separator") << "nowhere/";
    QTest::newRow("a file, not a folder") << "file.txt";
    // clang-format on
}

void tst_Scan::missingRoot()
{
    QFETCH(QString, relativeRoot);
    QTemporaryDir dir;
    MakeTree(dir.path(), {"file.txt"});
    const QString root = dir.path() + u'/' + relativeRoot;

    TFileSearch search;
    search.okIncludeSubfolder = true;
    search.RootPath = root;
    Recorder recorder(dir.path() + u'/');
    recorder.Attach(search);

    // A root that cannot be listed is told by the result and not by an exception, and a plain file
    // as root counts as such a failure too.
    QVERIFY(!search.Execute());
    // A folder is announced before it is listed, so the event comes even for a root that does not
    // exist. The path is passed on as given, with or without a trailing "/".
    QCOMPARE(recorder.folders, QStringList{root});
    QCOMPARE(recorder.reported, QStringList());
    QCOMPARE(search.FailedFolder(), root);
    // The statistics are sent once at the end of a failed walk too, here with zero counts.
    QCOMPARE(recorder.statistics.size(), 1);
    QCOMPARE(recorder.statistics[0].FilesFound, 0);
    QCOMPARE(recorder.statistics[0].FoldersFound, 0);
}

void tst_Scan::unlistableSubfolderEndsWalk()
{
    // The third folder listed vanishes just before its listing, leaving a dangling link:
    // that fails for every user, root included.
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/walk/");
    MakeTree(root, {"top.txt", "s1/", "s1/f1.txt", "s2/", "s2/f2.txt", "s3/", "s3/f3.txt", "s4/", "s4/f4.txt"});

    TFileSearch search;
    search.okIncludeSubfolder = true;
    search.RootPath = root;
    Recorder recorder(root);
    recorder.Attach(search);
    QString broken;
    // Replaces the folder callback set by Attach, so it has to record the path itself. The other
    // two callbacks of the recorder stay in use.
    search.OnChangeFolder = [&](const QString &path) {
        recorder.folders << path;
        // The root is the first folder and one subfolder the second, so the third is a subfolder
        // that has already been reported and queued but not yet listed.
        if (recorder.folders.size() == 3) {
            broken = path;
            // The folder must be gone before the link is made, as a link cannot be created under a
            // name that is taken. The target with ".missing" added does not exist, so following
            // the link fails.
            QVERIFY(QDir(path).removeRecursively());
            QVERIFY(QFile::link(path + QStringLiteral(".missing"), path));
        }
    };

    QVERIFY(!search.Execute());
    QCOMPARE(search.FailedFolder(), broken);
    // The walk stops at the failed folder: the two subfolders still waiting are not announced.
    QCOMPARE(recorder.folders.size(), 3);

    // Root's entries and the one subfolder listed before the broken one stay reported.
    const QString listed = recorder.folders[1].mid(root.size());
    // Which subfolder came first depends on the file system. If it was "s2", right(1) gives "2"
    // and the expected file is "s2/f2.txt".
    QStringList expected{"top.txt", "s1", "s2", "s3", "s4", listed + QStringLiteral("/f") + listed.right(1) + ".txt"};
    QCOMPARE(recorder.Sorted(), SortedList(expected));
    QCOMPARE(recorder.statistics.size(), 1);
    // The files are top.txt and the one from the listed subfolder. The folders are s1 to s4, all
    // reported when the root was listed, including the one that could not be opened later.
    QCOMPARE(recorder.statistics[0].FilesFound, 2);
    QCOMPARE(recorder.statistics[0].FoldersFound, 4);
}

void tst_Scan::linkLoopsAreWalkedOnce()
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/loop/");
    const QString outside = dir.path() + QStringLiteral("/outside");
    MakeTree(root, {"sub/", "sub/in.txt"});
    MakeTree(outside, {"out.txt"});
    QVERIFY(QFile::link(root, root + QStringLiteral("sub/back"))); // back to the root
    // The target "." is relative to the folder that holds the link, so this one leads back to
    // "sub" itself.
    QVERIFY(QFile::link(QStringLiteral("."), root + QStringLiteral("sub/self")));
    QVERIFY(QFile::link(outside, root + QStringLiteral("ext1")));
    QVERIFY(QFile::link(outside, root + QStringLiteral("ext2")));

    TFileSearch search;
    search.okIncludeSubfolder = true;
    search.Filter = QStringLiteral("*");
    search.RootPath = root;
    Recorder recorder(root);
    recorder.Attach(search);
    // A walk that follows the loop would never end; stop it with a clear failure instead.
    search.OnChangeFolder = [&](const QString &path) {
        recorder.folders << path;
        // Three folders are expected, so 20 leaves a wide margin and still stops a loop quickly.
        // The error passes out of Execute to the catch below.
        if (recorder.folders.size() > 20)
            throw Error(QStringLiteral("the walk went round the link loop"));
    };
    try {
        QVERIFY(search.Execute());
    } catch (const Error &error) {
        QFAIL(qPrintable(error.message()));
    }

    // root, sub and one of the two links to the outside folder; nothing twice.
    QCOMPARE(recorder.folders.size(), 3);
    const QStringList reported = recorder.Sorted();
    // Either ext1 or ext2 is followed, depending on which is listed first, so the test asks for
    // one "out.txt" without naming the link it was reached through.
    QCOMPARE(reported.filter(QStringLiteral("out.txt")).size(), 1);
    QVERIFY(reported.contains(QStringLiteral("sub/in.txt")));
    for (const QString link : {"sub/back", "sub/self", "ext1", "ext2"}) {
        // A link that is not followed is still reported, as a folder, because its target is one.
        QVERIFY2(reported.contains(link), qPrintable(link));
        QVERIFY(recorder.byName[link].Attr & FileAttr::Directory);
    }
    // Seven entries: sub, sub/in.txt, the four links and one out.txt.
    QCOMPARE(reported.size(), 7);
}

void tst_Scan::excludedFolderIsLeftOut()
{
    // A destination folder inside the source, reached by its name and through a link.
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/src/");
    MakeTree(root, {"a.txt", "out/", "out/a.txt", "out/deep/", "out/deep/b.txt", "keep/", "keep/c.txt"});
    QVERIFY(QFile::link(root + QStringLiteral("out"), root + QStringLiteral("keep/to-out")));

    TFileSearch search;
    search.okIncludeSubfolder = true;
    search.Filter = QStringLiteral("*");
    search.RootPath = root;
    search.ExcludedFolder = root + QStringLiteral("out");
    Recorder recorder(root);
    recorder.Attach(search);
    QVERIFY(search.Execute());
    // Neither "out" nor "keep/to-out" is reported, and nothing below them is. The link has a
    // different path, so a comparison of paths alone would let it through.
    QCOMPARE(recorder.Sorted(), QStringList({"a.txt", "keep", "keep/c.txt"}));
    QCOMPARE(recorder.folders, QStringList({root, root + QStringLiteral("keep")}));
}

void tst_Scan::namesThatAreNoTextAreSkipped()
{
    // A name stored with U+FFFD in place of its bytes would name no file afterwards.
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/src/");
    MakeTree(root, {"ok.txt", "fine/", "fine/in.txt"});
    const QByteArray raw = QFile::encodeName(root);
    // The names are given to the system as bytes, since a QString cannot carry them. In UTF-8 the
    // byte E9 must be followed by continuation bytes, and a dot is not one; the byte FF does not
    // occur in UTF-8 at all.
    const int file = ::open((raw + "caf\xE9.txt").constData(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(file >= 0);
    ::close(file);
    // The literal is split after \xFF because a hex escape takes as many hex digits as follow, and
    // the "d" of "dir" would be read as one of them.
    QCOMPARE(::mkdir((raw
                      + "bad\xFF"
                        "dir")
                         .constData(),
                     0755),
             0);
    QVERIFY(QFile(root + QStringLiteral("bad")).open(QIODevice::WriteOnly)); // a plain name beside them

    TFileSearch search;
    search.okIncludeSubfolder = true;
    search.Filter = QStringLiteral("*");
    search.RootPath = root;
    Recorder recorder(root);
    recorder.Attach(search);
    // Skipped names do not make the walk fail; they are available separately through SkippedNames.
    QVERIFY(search.Execute());
    QCOMPARE(recorder.Sorted(), QStringList({"bad", "fine", "fine/in.txt", "ok.txt"}));
    QStringList skipped = search.SkippedNames();
    skipped.sort();
    // The bad byte appears as the four characters \xFF or \xE9, so the text stays readable and
    // tells which name was meant. The folder is skipped as a whole and not walked.
    QCOMPARE(skipped, QStringList({root + QStringLiteral("bad\\xFFdir"), root + QStringLiteral("caf\\xE9.txt")}));
    QCOMPARE(search.FailedFolder(), QString());
}

void tst_Scan::readOnlyFiles()
{
    if (geteuid() == 0)
        QSKIP("the superuser may write every file, so nothing is read-only for it");
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/ro/");
    MakeTree(root, {"locked.txt", "open.txt"});
    QVERIFY(QFile::setPermissions(root + QStringLiteral("locked.txt"), QFile::ReadOwner | QFile::ReadUser));

    TFileSearch search;
    // With this option alone an entry must carry the read-only attribute, so open.txt is left out.
    // The reported attributes are still complete and include the archive bit.
    SetOptions(search, {TOptionsKind::okLookForReadOnlyFile});
    search.RootPath = root;
    Recorder recorder(root);
    recorder.Attach(search);
    QVERIFY(search.Execute());
    QCOMPARE(recorder.reported, QStringList{"locked.txt"});
    QCOMPARE(recorder.byName["locked.txt"].Attr, FileAttr::ReadOnly | FileAttr::Archive);
}

void tst_Scan::sizesAndEmptyFiles()
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/sizes/");
    MakeTree(root, {"empty.txt", "five.txt=12345", "sub.d/"});

    TFileSearch search;
    search.RootPath = root;
    Recorder recorder(root);
    recorder.Attach(search);
    QVERIFY(search.Execute());
    QCOMPARE(recorder.Sorted(), QStringList({"empty.txt", "five.txt", "sub.d"}));
    QCOMPARE(recorder.byName["empty.txt"].Size, 0);
    QCOMPARE(recorder.byName["five.txt"].Size, 5);
    // A folder is given size 0, not the size the file system keeps for the folder itself.
    QCOMPARE(recorder.byName["sub.d"].Size, 0);

    // Times are local and come from the file itself.
    const QDateTime written(QDate(2021, 4, 5), QTime(6, 7, 8));
    QFile five(root + QStringLiteral("five.txt"));
    // setFileTime works on an open file. Nothing is written through it, so the modification time
    // that was set is not moved again when it closes.
    QVERIFY(five.open(QIODevice::ReadWrite));
    QVERIFY(five.setFileTime(written, QFileDevice::FileModificationTime));
    five.close();
    // Assigning a fresh recorder clears the results of the first walk while the object stays at
    // the address that the callbacks know.
    recorder = Recorder(root);
    recorder.Attach(search);
    QVERIFY(search.Execute());
    const QDateTime reported = recorder.byName["five.txt"].LastWriteTime;
    // Two QDateTime values are equal when they mean the same instant, even in different time
    // zones. A time reported in UTC would pass here, so the date and the time of day are compared
    // separately.
    QCOMPARE(reported, written);
    QCOMPARE(reported.date(), written.date()); // the local wall clock, not UTC
    QCOMPARE(reported.time(), written.time());
}

void tst_Scan::largeFileSizeIsNotTruncated()
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/big/");
    MakeTree(root, {"big.bin", "small.bin=1"});
    // The cast comes before the shift because 3 << 30 does not fit a 32-bit int. The result is
    // 3221225472 bytes; resize grows the file without writing data, so it need not take up that
    // space on disk.
    const qint64 threeGiB = qint64(3) << 30;
    QFile big(root + QStringLiteral("big.bin"));
    QVERIFY(big.open(QIODevice::ReadWrite));
    if (!big.resize(threeGiB))
        QSKIP("this file system cannot hold a sparse 3 GiB file");
    big.close();

    TFileSearch search;
    search.RootPath = root;
    search.FilterOnSize = true;
    search.SizeFilterKind = TSizeFilterKind::sfkSmallerOrEqualTo;
    // Cut to 32 signed bits, 3 GiB would become -1073741824 and pass "at most 100". The big file
    // would then be reported here beside the small one.
    search.SizeFilterSize = 100;
    Recorder small(root);
    small.Attach(search);
    QVERIFY(search.Execute());
    QCOMPARE(small.reported, QStringList{"small.bin"});

    search.SizeFilterKind = TSizeFilterKind::sfkBiggerOrEqualTo;
    // The bound is 2147483648, one more than a signed 32-bit number can hold, so the filter
    // setting is tested for width as well as the file size.
    search.SizeFilterSize = qint64(1) << 31;
    Recorder large(root);
    large.Attach(search);
    QVERIFY(search.Execute());
    QCOMPARE(large.reported, QStringList{"big.bin"});
    QCOMPARE(large.byName["big.bin"].Size, threeGiB);
}

void tst_Scan::withoutStatusTheSameEntries_data()
{
    // clang-format off
    QTest::addColumn<Options>("options");
    QTest::addColumn<bool>("onSize");
    QTest::addColumn<bool>("onDate");
    QTest::newRow("every entry") << AllOptions << false << false;
    QTest::newRow("without subfolders") << Options{TOptionsKind::okLookForAnyFile} << false << false;
    // The pipe matches this row even for the superuser, for whom no file is read-only, so the
    // check for a non-empty result holds either way.
    QTest::newRow("attribute filter") << Options{TOptionsKind::okIncludeSubfolder, TOptionsKind::okLookForSystemFile,
                                                 TOptionsKind::okLookForReadOnlyFile}
                                      << false << false;
    QTest::newRow("size filter") << AllOptions << true << false;
    QTest::newRow("date filter") << AllOptions << false << true;
    // clang-format on
}

// A walk that reads no status unless a filter needs it reports the same entries, each of the
// same kind; where a filter read the status, everything it reports is the same.
void tst_Scan::withoutStatusTheSameEntries()
{
    QFETCH(Options, options);
    QFETCH(bool, onSize);
    QFETCH(bool, onDate);
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/kinds/");
    MakeTree(root, {"a.txt=12345", ".hidden.txt", "sub/", "sub/b.txt=1", "sub/deeper/", "sub/deeper/c.txt"});
    QVERIFY(mkfifo(QFile::encodeName(root + QStringLiteral("pipe.txt")).constData(), 0600) == 0);
    QVERIFY(QFile::link(root + QStringLiteral("a.txt"), root + QStringLiteral("link.txt")));
    QVERIFY(QFile::link(root + QStringLiteral("sub"), root + QStringLiteral("linked-folder")));
    QVERIFY(QFile::link(root + QStringLiteral("gone.txt"), root + QStringLiteral("broken.txt")));
    QVERIFY(QFile::setPermissions(root + QStringLiteral("sub/b.txt"), QFile::ReadOwner | QFile::ReadUser));

    // Walks the same tree twice with everything but ReadStatus equal. The links to a file, to a
    // folder and to nothing are there because the kind of a link's target cannot be read from the
    // link's own entry.
    const auto walk = [&](bool readStatus) {
        TFileSearch search;
        SetOptions(search, options);
        search.RootPath = root;
        search.FilterOnSize = onSize;
        search.SizeFilterKind = TSizeFilterKind::sfkBiggerOrEqualTo;
        search.SizeFilterSize = 1;
        search.FilterOnDate = onDate;
        search.DateFilterKind = TDateFilterKind::dfkSame;
        search.DateFilterFileAccess = TDateFilterAccessKind::dfakModifiedFiles;
        search.ReadStatus = readStatus;
        // The recorder lives on the heap because its address is stored in the callbacks and has to
        // stay the same when the recorder is returned.
        auto recorder = std::make_unique<Recorder>(root);
        recorder->Attach(search);
        // QVERIFY contains a plain return, which does not compile in a lambda that returns a
        // pointer, so it gets a small lambda of its own.
        [&] { QVERIFY(search.Execute()); }();
        return recorder;
    };
    const auto full = walk(true);
    const auto bare = walk(false);
    // Two empty results would be equal as well, so this makes sure that the comparisons below have
    // something to compare.
    QVERIFY(!full->reported.isEmpty());
    QCOMPARE(bare->Sorted(), full->Sorted());
    QCOMPARE(bare->statistics.size(), 1);
    QCOMPARE(bare->statistics[0].FilesFound, full->statistics[0].FilesFound);
    QCOMPARE(bare->statistics[0].FoldersFound, full->statistics[0].FoldersFound);
    // A size, date or attribute filter needs the file's status even if ReadStatus is off.
    // okLookForAnyFile lifts the attribute filter, so with it and no other filter the status may
    // stay unread.
    const bool filtered = onSize || onDate || !options.contains(TOptionsKind::okLookForAnyFile);
    for (const QString &name : full->reported) {
        const TFileInformations &a = full->byName[name];
        const TFileInformations &b = bare->byName[name];
        QCOMPARE(b.Path, a.Path);
        // Without the status it is not known whether an entry is writable, so the read-only bit is
        // masked out for unfiltered walks. For filtered ones ~0u keeps every bit in the
        // comparison.
        const quint32 kind = filtered ? ~0u : ~FileAttr::ReadOnly;
        QVERIFY2((b.Attr & kind) == (a.Attr & kind), qPrintable(name));
        if (filtered) {
            QCOMPARE(b.Size, a.Size);
            QCOMPARE(b.LastWriteTime, a.LastWriteTime);
        }
    }
}

void tst_Scan::sizeFilter_data()
{
    // clang-format off
    QTest::addColumn<TSizeFilterKind>("kind");
    QTest::addColumn<qint64>("bound");
    QTest::addColumn<QStringList>("expected");

    const auto smaller = TSizeFilterKind::sfkSmallerOrEqualTo;
    const auto bigger = TSizeFilterKind::sfkBiggerOrEqualTo;
    // A folder has size 0 for the filter, so it passes "at most 0" and drops out from "at least 1"
    // on. Both bounds include the value itself: one.txt with its single byte passes "at most 1"
    // and "at least 1".
    QTest::newRow("at most 0: empty files and folders") << smaller << qint64(0) << QStringList{"empty.txt", "sub"};
    QTest::newRow("at most 1, inclusive") << smaller << qint64(1) << QStringList{"empty.txt", "one.txt", "sub"};
    QTest::newRow("at least 10, inclusive") << bigger << qint64(10) << QStringList{"ten.txt"};
    QTest::newRow("at least 1") << bigger << qint64(1) << QStringList{"one.txt", "ten.txt"};
    QTest::newRow("at least 0: everything") << bigger << qint64(0)
                                            << QStringList{"empty.txt", "one.txt", "sub", "ten.txt"};
    QTest::newRow("at least 11: nothing") << bigger << qint64(11) << QStringList{};
    // clang-format on
}

void tst_Scan::sizeFilter()
{
    QFETCH(TSizeFilterKind, kind);
    QFETCH(qint64, bound);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/size/");
    MakeTree(root, {"empty.txt", "one.txt=1", "ten.txt=0123456789", "sub/"});
    TFileSearch search;
    search.RootPath = root;
    search.FilterOnSize = true;
    search.SizeFilterKind = kind;
    search.SizeFilterSize = bound;
    Recorder recorder(root);
    recorder.Attach(search);
    QVERIFY(search.Execute());
    QCOMPARE(recorder.Sorted(), expected);
}

// The filter compares calendar days and ignores the time of day on both sides. Several rows give a
// bound an hour that would change the result if instants were compared.
void tst_Scan::dateFilter_data()
{
    // clang-format off
    QTest::addColumn<TDateFilterAccessKind>("access");
    QTest::addColumn<TDateFilterKind>("kind");
    QTest::addColumn<QDateTime>("first");
    QTest::addColumn<QDateTime>("second");
    QTest::addColumn<QStringList>("expected");

    // old.txt: written 2020-03-10 15:30, opened 2021-06-01 09:00; new.txt: written today 00:30.
    // Both were created today.
    const auto at = [](int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); };
    const QDateTime today = QDate::currentDate().startOfDay();
    // An invalid date stands for "no second date"; dateFilter puts the first date in its place.
    const QDateTime none;
    using A = TDateFilterAccessKind;
    using K = TDateFilterKind;

    QTest::newRow("same day, time of day ignored") << A::dfakModifiedFiles << K::dfkSame << at(2020, 3, 10, 23, 59) << none << QStringList{"old.txt"};
    QTest::newRow("same day, next day") << A::dfakModifiedFiles << K::dfkSame << at(2020, 3, 11) << none << QStringList{};
    QTest::newRow("same day, today at 15:00") << A::dfakModifiedFiles << K::dfkSame << today.addSecs(15 * 3600) << none << QStringList{"new.txt"};
    QTest::newRow("before the next day") << A::dfakModifiedFiles << K::dfkBefore << at(2020, 3, 11) << none << QStringList{"old.txt"};
    // 15:30 is earlier than 23:00, but both are on 10 March, and "before" wants an earlier day.
    // The row for "after" is the mirror image: 15:30 is later than midnight of the same day and
    // still does not count.
    QTest::newRow("before is strict") << A::dfakModifiedFiles << K::dfkBefore << at(2020, 3, 10, 23) << none << QStringList{};
    QTest::newRow("after the day before") << A::dfakModifiedFiles << K::dfkAfter << at(2020, 3, 9) << none << QStringList{"new.txt", "old.txt"};
    QTest::newRow("after is strict") << A::dfakModifiedFiles << K::dfkAfter << at(2020, 3, 10) << none << QStringList{"new.txt"};
    // As instants these bounds are in the wrong order, 20:00 and then 01:00. As days both are 10
    // March, so the file written that day lies between them.
    QTest::newRow("between, both bounds inclusive") << A::dfakModifiedFiles << K::dfkBetween << at(2020, 3, 10, 20) << at(2020, 3, 10, 1) << QStringList{"old.txt"};
    QTest::newRow("between, first after second") << A::dfakModifiedFiles << K::dfkBetween << at(2020, 3, 11) << at(2020, 3, 9) << QStringList{};
    QTest::newRow("opened on the day") << A::dfakOpenedFiles << K::dfkSame << at(2021, 6, 1) << none << QStringList{"old.txt"};
    QTest::newRow("opened, not written") << A::dfakOpenedFiles << K::dfkSame << at(2020, 3, 10) << none << QStringList{};
    // The creation time cannot be set like the other two, so both files count as created today
    // although old.txt has a write time in 2020.
    QTest::newRow("created today") << A::dfakCreatedFiles << K::dfkSame << today << none << QStringList{"new.txt", "old.txt"};
    QTest::newRow("created, not before today") << A::dfakCreatedFiles << K::dfkBefore << today << none << QStringList{};
    // With dfakAnyFiles it is enough that one of the times fits. Here it is the access time of
    // old.txt, in the next row its write time.
    QTest::newRow("any time, by access") << A::dfakAnyFiles << K::dfkSame << at(2021, 6, 1) << none << QStringList{"old.txt"};
    QTest::newRow("any time, by write") << A::dfakAnyFiles << K::dfkBefore << at(2020, 12, 31) << none << QStringList{"old.txt"};
    QTest::newRow("any time, none matches") << A::dfakAnyFiles << K::dfkBefore << at(2019, 1, 1) << none << QStringList{};
    // clang-format on
}

void tst_Scan::dateFilter()
{
    QFETCH(TDateFilterAccessKind, access);
    QFETCH(TDateFilterKind, kind);
    QFETCH(QDateTime, first);
    QFETCH(QDateTime, second);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/dates/");
    MakeTree(root, {"old.txt", "new.txt"});
    // Sets both times through one open file. The walk reads names and status but not the content,
    // so the access time is still the one set here when the filter looks at it.
    const auto setTimes = [&](const QString &name, const QDateTime &written, const QDateTime &opened) {
        QFile file(root + name);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
        QVERIFY(file.setFileTime(opened, QFileDevice::FileAccessTime));
    };
    // Half an hour after midnight, so new.txt is from today even when the tests run early in the
    // day.
    const QDateTime todayEarly = QDate::currentDate().startOfDay().addSecs(30 * 60);
    setTimes(QStringLiteral("old.txt"), QDateTime(QDate(2020, 3, 10), QTime(15, 30)),
             QDateTime(QDate(2021, 6, 1), QTime(9, 0)));
    setTimes(QStringLiteral("new.txt"), todayEarly, todayEarly);

    TFileSearch search;
    search.RootPath = root;
    search.FilterOnDate = true;
    search.DateFilterFileAccess = access;
    search.DateFilterKind = kind;
    search.DateFilterFirstDate = first;
    // Only dfkBetween needs a second date; the other rows get the first date again so that the
    // field holds a valid value.
    search.DateFilterSecondDate = second.isValid() ? second : first;
    Recorder recorder(root);
    recorder.Attach(search);
    QVERIFY(search.Execute());
    QCOMPARE(recorder.Sorted(), expected);
}

void tst_Scan::invalidMaskStopsBeforeListing()
{
    QTemporaryDir dir;
    TFileSearch search;
    search.RootPath = dir.path();
    // Assigning a bad mask is accepted. It is refused when Execute runs, with an exception and not
    // with a false result.
    search.Filter = QStringLiteral("*.[ph");
    Recorder recorder(dir.path() + u'/');
    recorder.Attach(search);
    QVERIFY_THROWS_EXCEPTION(EMaskError, search.Execute());
    // No folder event and no statistics: the mask is checked before the walk begins, so the caller
    // is told nothing about a walk that did not take place.
    QCOMPARE(recorder.folders, QStringList());
    QCOMPARE(recorder.statistics.size(), 0);
}

void tst_Scan::callbackErrorEndsWalk()
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/cb/");
    MakeTree(root, {"a.txt", "b.txt", "c.txt"});
    TFileSearch search;
    search.RootPath = root;
    Recorder recorder(root);
    recorder.Attach(search);
    int calls = 0;
    // Takes the place of the recorder's own entry callback; its statistics callback stays, to show
    // that none are sent after an error.
    search.OnFileFinded = [&](const TFileInformations &) {
        if (++calls == 2)
            throw Error(QStringLiteral("FileName: disk full"));
    };
    try {
        search.Execute();
        QFAIL("the callback's error was swallowed");
    } catch (const Error &error) {
        QCOMPARE(error.message(), QStringLiteral("FileName: disk full"));
    }
    // There are three files, so a walk that went on after the error would have made a third call.
    QCOMPARE(calls, 2);
    QCOMPARE(recorder.statistics.size(), 0);
}

void tst_Scan::walkAheadTellsTheSame_data()
{
    // clang-format off
    QTest::addColumn<Options>("options");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("readStatus");
    QTest::addColumn<QString>("root");     // below the tree
    QTest::addColumn<QString>("excluded"); // below the tree, or empty
    // The root and the excluded folder are given relative to the tree because the temporary path
    // is not known until the test runs.
    QTest::newRow("every entry") << AllOptions << "*" << false << "" << "";
    QTest::newRow("every entry with its status") << AllOptions << "*" << true << "" << "";
    QTest::newRow("one mask") << AllOptions << "*.php" << false << "" << "";
    QTest::newRow("root folder only") << Options{TOptionsKind::okLookForAnyFile} << "*.*" << false << "" << "";
    QTest::newRow("attribute filter") << Options{TOptionsKind::okIncludeSubfolder, TOptionsKind::okLookForSystemFile, TOptionsKind::okLookForDirectory} << "*" << false << "" << "";
    QTest::newRow("excluded folder") << AllOptions << "*" << false << "" << "wide/f3";
    QTest::newRow("missing root") << AllOptions << "*" << false << "missing/" << "";
    // clang-format on
}

// Listing ahead on a thread changes when folders are listed, not what the callbacks are told:
// the same events in the same order, the same skipped names, failure and counts.
void tst_Scan::walkAheadTellsTheSame()
{
    QFETCH(Options, options);
    QFETCH(QString, mask);
    QFETCH(bool, readStatus);
    QFETCH(QString, root);
    QFETCH(QString, excluded);
    QTemporaryDir dir;
    const QString tree = MakeStandardTree(dir);
    // 8 folders with 150 files each come on top of the standard tree, so that the entries do not
    // fit into a single hand-over between the threads.
    MakeWideTree(tree + QStringLiteral("wide"), 8, 150);
    // A name that is no UTF-8, so that the walk skips it.
    const int bad = ::open((QFile::encodeName(tree) + "sub/caf\xE9.php").constData(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(bad >= 0);
    ::close(bad);

    const auto walk = [&](bool ahead) {
        TFileSearch search;
        SetOptions(search, options);
        search.Filter = mask;
        search.RootPath = tree + root;
        search.ExcludedFolder = excluded.isEmpty() ? QString() : tree + excluded;
        search.ReadStatus = readStatus;
        search.WalkAhead = ahead;
        return WalkLog(search);
    };
    const QStringList oneByOne = walk(false);
    // The row with the missing root gives the shortest log: the folder event, the counts and the
    // closing line, which makes three. Fewer lines would mean that an event was lost in both
    // walks.
    QVERIFY(oneByOne.size() > 2);
    // The logs are compared unsorted. Both walks list the same unchanged tree, so a difference in
    // order comes from the walk and not from the file system.
    QCOMPARE(walk(true), oneByOne);
}

void tst_Scan::callbackErrorStopsTheWalkAhead_data()
{
    // clang-format off
    QTest::addColumn<bool>("inFolderEvent");
    QTest::addColumn<int>("failingCall");
    QTest::newRow("second entry, the lister far ahead") << false << 2;
    QTest::newRow("third folder") << true << 3;
    // The tree has 60 folders and 6000 files, 6060 entries in all, so call 5000 is reached while
    // entries are still to come.
    QTest::newRow("an entry after many hand-overs") << false << 5000;
    // clang-format on
}

// A callback's error ends a walk that lists ahead as it ends one that does not: no event after
// it, no statistics, the error itself raised; and the search walks again afterwards.
void tst_Scan::callbackErrorStopsTheWalkAhead()
{
    QFETCH(bool, inFolderEvent);
    QFETCH(int, failingCall);
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/wide/");
    MakeWideTree(root, 60, 100); // more entries than the threads' queue holds

    TFileSearch search;
    search.okIncludeSubfolder = true;
    search.RootPath = root;
    search.WalkAhead = true;
    Recorder recorder(root);
    recorder.Attach(search);
    int calls = 0;
    // Counts before it throws, so calls holds the number of the failing call and would be higher
    // if another event came after the error.
    const auto count = [&] {
        if (++calls == failingCall)
            throw Error(QStringLiteral("FileName: disk full"));
    };
    if (inFolderEvent)
        search.OnChangeFolder = [&](const QString &) { count(); };
    else
        search.OnFileFinded = [&](const TFileInformations &) { count(); };
    try {
        search.Execute();
        QFAIL("the callback's error was swallowed");
    } catch (const Error &error) {
        QCOMPARE(error.message(), QStringLiteral("FileName: disk full"));
    }
    // The lister may have read far ahead by now, but what it had ready must not reach the
    // callbacks after the error.
    QCOMPARE(calls, failingCall);
    QCOMPARE(recorder.statistics.size(), 0);

    Recorder again(root);
    // Replaces all three callbacks, the failing one included. The walk that follows has to be
    // complete, so nothing left from the broken-off walk may be mixed into it.
    again.Attach(search);
    QVERIFY(search.Execute());
    // 60 folders and 60 times 100 files make 6060 entries; the folders announced are those 60 and
    // the root.
    QCOMPARE(again.reported.size(), 60 + 60 * 100);
    QCOMPARE(again.folders.size(), 61);
}

void tst_Scan::componentDefaults()
{
    TEasyFileSearch component;
    QCOMPARE(TEasyFileSearch::Version(), QStringLiteral("TEasyFileSearch v1.00"));
    // 127 is the lowest seven bits, so each of the seven search options is on by default, while
    // the set of filters below starts empty.
    QCOMPARE(component.SearchOptions.Bits(), 127u);
    QVERIFY(component.FilterKind.IsEmpty());
    QCOMPARE(component.DateFilterFileAccess, TDateFilterAccessKind::dfakAnyFiles);
    QCOMPARE(component.DateFilterKind, TDateFilterKind::dfkSame);
    QCOMPARE(component.DateFilterFirstDate, QDate::currentDate().startOfDay());
    QCOMPARE(component.DateFilterSecondDate, QDate::currentDate().startOfDay());
    QCOMPARE(component.SizeFilterKind, TSizeFilterKind::sfkSmallerOrEqualTo);
    QCOMPARE(component.SizeFilterSize, 0);
    QCOMPARE(component.Filter(), QStringLiteral("*.*"));
    QCOMPARE(component.RootPath(), QStringLiteral("./"));
    // An event that is not set is an empty function and converts to false.
    QVERIFY(!component.OnFileFinded && !component.OnChangeFolder && !component.OnStatistics);

    TFilter both{TFilterKind::fkFilterOnDate, TFilterKind::fkFilterOnSize};
    // The date filter is bit 1 and the size filter bit 2, together 3. These values and those of
    // the options are fixed here because sets can be built from plain numbers with FromBits.
    QCOMPARE(both.Bits(), 3u);
    QCOMPARE(TOptions{TOptionsKind::okLookForAnyFile}.Bits(), 64u);
    QCOMPARE(TOptions{TOptionsKind::okIncludeSubfolder}.Bits(), 1u);
}

void tst_Scan::componentCopiesSettings_data()
{
    // clang-format off
    QTest::addColumn<quint32>("optionBits");
    QTest::addColumn<quint32>("filterBits");
    QTest::addColumn<QStringList>("expected");

    // Size settings are at most 0 bytes throughout; they count only with the size filter on.
    QTest::newRow("everything") << 127u << 0u << QStringList{"empty.txt", "full.txt", "sub", "sub/in.txt"};
    // 126 is 127 without bit 1, okIncludeSubfolder. "sub" is still reported, but "sub/in.txt" is
    // not.
    QTest::newRow("no subfolders") << 126u << 0u << QStringList{"empty.txt", "full.txt", "sub"};
    // 0x11 is the folder option 0x10 plus okIncludeSubfolder 0x01; 0x21 in the next row combines
    // the archive option 0x20 with it in the same way.
    QTest::newRow("folders only") << 0x11u << 0u << QStringList{"sub"};
    QTest::newRow("archive only") << 0x21u << 0u << QStringList{"empty.txt", "full.txt", "sub/in.txt"};
    // full.txt has 3 bytes and sub/in.txt has 1, so both exceed the bound of 0. "sub" passes
    // because a folder counts as size 0.
    QTest::newRow("size filter on") << 127u << 2u << QStringList{"empty.txt", "sub"};
    QTest::newRow("date filter on") << 127u << 1u << QStringList{};
    // clang-format on
}

void tst_Scan::componentCopiesSettings()
{
    QFETCH(quint32, optionBits);
    QFETCH(quint32, filterBits);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/comp/");
    MakeTree(root, {"empty.txt", "full.txt=abc", "sub/", "sub/in.txt=x"});
    TEasyFileSearch component;
    component.SearchOptions = TOptions::FromBits(optionBits);
    component.FilterKind = TFilter::FromBits(filterBits);
    // The size and date settings are given in every row, also when their filter is off. The first
    // row thus shows that they have no effect until FilterKind switches them on.
    component.SizeFilterKind = TSizeFilterKind::sfkSmallerOrEqualTo;
    component.SizeFilterSize = 0;
    // Nothing here was touched on 2001-01-01.
    component.DateFilterKind = TDateFilterKind::dfkSame;
    component.DateFilterFirstDate = QDateTime(QDate(2001, 1, 1), QTime(0, 0));
    component.SetRootPath(root);
    QStringList reported;
    component.OnFileFinded = [&](const TFileInformations &info) { reported << info.Path.mid(root.size()) + info.Name; };
    QVERIFY(component.Execute());
    QCOMPARE(SortedList(reported), expected);
}

void tst_Scan::componentForwardsEvents()
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/fwd/");
    MakeTree(root, {"a.txt", "sub/", "sub/b.txt"});
    TEasyFileSearch component;
    component.SetRootPath(root);
    component.SetFilter(QStringLiteral("*.txt"));

    // Unset events are simply not called.
    QVERIFY(component.Execute());

    QStringList folders;
    QStringList files;
    QList<TStatistics> stats;
    component.OnChangeFolder = [&](const QString &path) { folders << path; };
    component.OnFileFinded = [&](const TFileInformations &info) { files << info.Name; };
    component.OnStatistics = [&](const TStatistics &s) { stats << s; };
    QVERIFY(component.Execute());
    // The folder event comes for "sub" although the mask "*.txt" keeps it from being reported,
    // which is why FoldersFound is 0 below.
    QCOMPARE(folders, QStringList({root, root + QStringLiteral("sub")}));
    QCOMPARE(SortedList(files), QStringList({"a.txt", "b.txt"}));
    QCOMPARE(stats.size(), 1);
    QCOMPARE(stats[0].FilesFound, 2);
    QCOMPARE(stats[0].FoldersFound, 0);

    component.SetRootPath(root + QStringLiteral("gone"));
    QVERIFY(!component.Execute());
    QCOMPARE(component.FailedFolder(), root + QStringLiteral("gone"));

    // The root is still the missing folder from above. The exception shows that the mask is
    // checked first; otherwise Execute would return false as it did before.
    component.SetFilter(QStringLiteral("[]"));
    QVERIFY_THROWS_EXCEPTION(EMaskError, component.Execute());
}

// Makes a main function with a core application and no GUI, so the tests run without a display.
// The include below brings in the meta-object code that Q_OBJECT needs for a class declared in a
// source file, and it has to follow the class.
QTEST_GUILESS_MAIN(tst_Scan)
#include "tst_scan.moc"
