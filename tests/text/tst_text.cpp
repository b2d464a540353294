/*
 * Checks that script text survives the trip from bytes to QString and back, and that a group of
 * saves reaches disk at its commit. ReadScriptFile and DecodeScript turn bytes into a text plus a
 * TScriptEncoding, and WriteScriptFile, EncodeScript or TSaveRun need that same encoding to
 * reproduce the bytes. The _data slots hold tables that Qt Test feeds row by row to the slot of
 * the same name. Tests that count or list a folder's entries make their own QTemporaryDir, while
 * the others share m_dir, so file names there must not clash.
 */
#include "Error.h"
#include "TestSupport.h"
#include "text/CodePage.h"
#include "text/SaveFile.h"
#include "text/SaveRun.h"
#include "text/ScriptFile.h"
#include "text/Utf8.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace lexifold;
using lexifold::test::ErrorOf;

namespace {

// The marker "<missing>" keeps a file that cannot be opened apart from an empty one, which gives
// an empty array. Tests compare against it to show that a destination does not exist yet.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// QVERIFY and QCOMPARE return from the function they stand in, so a failure here is recorded but
// does not stop the calling test. Opening creates or truncates the file but makes no folders; the
// parent must exist.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// Qt Test calls the private slots in the order declared here, on one object. A slot with a _data
// partner runs once per row, so files left by one row are still there for the next unless the test
// uses its own folder.
class tst_Text : public QObject {
    Q_OBJECT

private slots:
    void validUtf8_data();
    void validUtf8();
    void roundTrip_data();
    void roundTrip();
    void everyByteRoundTrips_data();
    void everyByteRoundTrips();
    void changedTextIsEncoded_data();
    void changedTextIsEncoded();
    void unencodableCharacter_data();
    void unencodableCharacter();
    void multiByteFileThatWouldChangeIsRefused();
    void utf16KeepsItsByteOrder_data();
    void utf16KeepsItsByteOrder();
    void largeFileReadsAsAWhole_data();
    void largeFileReadsAsAWhole();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void unopenableFile_data();
    void unopenableFile();
    void unknownCodePage_data();
    void unknownCodePage();
    void writeCreatesFolders();
    void writeFailureIsClear();
    void isInsideFolder_data();
    void isInsideFolder();
    void legacyCodePagesAreUsable();
    void saveRunRenamesAtCommit();
    void saveRunKeepsPermissionsAndLinks();
    void saveRunNotCommittedLeavesNothing();
    void saveRunFailureKeepsWhatWasRenamed();
    void saveRunWritesTextInItsEncoding();
    void saveRunRemovesWhatKilledRunsLeft_data();
    void saveRunRemovesWhatKilledRunsLeft();

private:
    // Lives as long as the test object and is removed with it. Several tests leave files and
    // folders in it, so a test must not assume that it is empty.
    QTemporaryDir m_dir;
};

void tst_Text::validUtf8_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ASCII") << QByteArray("a") << true;
    QTest::newRow("two bytes") << QByteArray("\xC3\xA4") << true;
    QTest::newRow("three bytes") << QByteArray("\xE2\x82\xAC") << true;
    QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80") << true;
    // From here the rows are invalid for different reasons: 80 has no lead byte, FF occurs nowhere
    // in UTF-8, C0 AF spells "/" in two bytes, ED A0 80 would be U+D800, F4 90 80 80 would be
    // U+110000, and E2 82 lacks its third byte.
    QTest::newRow("a stray continuation byte") << QByteArray("\x80") << false;
    QTest::newRow("FF") << QByteArray("\xFF") << false;
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << false;
    QTest::newRow("an encoded surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("a cut sequence") << QByteArray("\xE2\x82") << false;
    // clang-format on
}

// Each sequence is judged alike wherever it stands in a run of ASCII, at the start, the end or
// across any eight-byte boundary.
void tst_Text::validUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    // With 0 to 17 bytes in front, the sequence starts at every offset within an eight-byte block
    // and also past two whole blocks. The 0, 1 or 9 bytes behind it put it at the very end, just
    // before the end, or ahead of more than one block. For example, 6 before and "\xE2\x82\xAC"
    // puts E2 82 in the first block and AC in the second.
    for (int before = 0; before <= 17; ++before)
        for (const int after : {0, 1, 9}) {
            const QByteArray text = QByteArray(before, 'x') + bytes + QByteArray(after, 'y');
            QVERIFY2(IsValidUtf8(text) == valid, qPrintable(QString("%1 before, %2 after").arg(before).arg(after)));
        }
}

// The codePage column is what the caller offers; usedCodePage is what the reader reports, and it
// stays empty when the bytes prove to be UTF-8 or UTF-16. UTF-16 shows here as utf8 false with bom
// true.
void tst_Text::roundTrip_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<QString>("usedCodePage");

    const QByteArray bom = QByteArrayLiteral("\xEF\xBB\xBF");
    QTest::newRow("ascii LF") << QByteArray("a = 'b';\n") << "" << "a = 'b';\n" << true << false << "";
    // Valid UTF-8 wins over the code page that was asked for: D0 9F is read as "П", not as two
    // windows-1251 letters.
    QTest::newRow("utf8 no BOM") << QByteArray("k = '\xD0\x9F\xD1\x80\xD0\xB8'\n") << "windows-1251"
                                 << QStringLiteral("k = 'При'\n") << true << false << "";
    QTest::newRow("utf8 BOM CRLF") << bom + "k=v\r\nx=y\r\n" << "" << "k=v\r\nx=y\r\n" << true << true << "";
    QTest::newRow("utf8 BOM only") << bom << "" << "" << true << true << "";
    // Just one BOM is taken off. The other three bytes become U+FEFF in the text, so writing the
    // flag's BOM and then the text gives back all seven bytes.
    QTest::newRow("two BOMs keep the second") << bom + bom + "x" << "" << QStringLiteral("\uFEFFx")
                                              << true << true << "";
    QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc\rd\n\r") << "" << "a\r\nb\nc\rd\n\r"
                                     << true << false << "";
    QTest::newRow("lone CR") << QByteArray("a\rb") << "" << "a\rb" << true << false << "";
    // QByteArrayLiteral takes its size from the literal; a QByteArray built from the plain pointer
    // would end at the NUL. The explicit length 3 does the same for the expected text.
    QTest::newRow("NUL byte") << QByteArrayLiteral("a\0b") << "" << QString::fromUtf16(u"a\0b", 3)
                              << true << false << "";
    QTest::newRow("four-byte utf8") << QByteArray("\xF0\x9F\x98\x80") << "" << QStringLiteral("\U0001F600")
                                    << true << false << "";
    QTest::newRow("windows-1251") << QByteArray("$l['hi'] = '\xCF\xF0\xE8\xE2\xE5\xF2';\r\n")
                                  << "windows-1251" << QStringLiteral("$l['hi'] = 'Привет';\r\n")
                                  << false << false << "windows-1251";
    QTest::newRow("windows-1251 undefined 0x98") << QByteArray("\xC0\x98") << "windows-1251"
                                                 << QStringLiteral("А\u0098") << false << false
                                                 << "windows-1251";
    // Bytes the code page leaves undefined become the character with the same number, such as 81
    // to U+0081, so they can be written back. Defined ones follow the table: 80 is "€" and 9F is
    // "Ÿ". The empty codePage also shows that windows-1252 is the fallback.
    QTest::newRow("windows-1252 undefined bytes")
        << QByteArray("\x80\x81\x8D\x8F\x90\x9D\x9F") << ""
        << QStringLiteral("€\u0081\u008D\u008F\u0090\u009DŸ") << false << false << "windows-1252";
    QTest::newRow("windows-1253 undefined 0xD2 0xFF") << QByteArray("\xC1\xD2\xFF") << "windows-1253"
                                                      << QStringLiteral("Α\u00D2\u00FF") << false
                                                      << false << "windows-1253";
    QTest::newRow("invalid utf8 falls back") << QByteArray("caf\xE9\n") << "" << QStringLiteral("café\n")
                                             << false << false << "windows-1252";
    QTest::newRow("overlong is not utf8") << QByteArray("\xC0\xAF") << "" << QStringLiteral("À¯")
                                          << false << false << "windows-1252";
    QTest::newRow("encoded surrogate is not utf8") << QByteArray("\xED\xA0\x80") << ""
                                                   << QStringLiteral("í\u00A0€") << false << false
                                                   << "windows-1252";
    QTest::newRow("cut sequence is not utf8") << QByteArray("ok\xE2\x82") << "" << QStringLiteral("okâ‚")
                                              << false << false << "windows-1252";
    // Once the rest fails as UTF-8, the BOM is ordinary text as well: EF BB BF reads as "ï»¿" and
    // the bom flag is false. Were the flag set too, writing would put out those three bytes twice.
    QTest::newRow("BOM before invalid utf8") << bom + "\xFF" << "" << QStringLiteral("ï»¿ÿ") << false
                                             << false << "windows-1252";
    QTest::newRow("ISO-8859-8") << QByteArray("\xE0\xAA") << "ISO-8859-8" << QStringLiteral("א×")
                                << false << false << "ISO-8859-8";
    QTest::newRow("Shift_JIS") << QByteArray("\x82\xA0\r\n\x82\xA2") << "Shift_JIS"
                               << QStringLiteral("あ\r\nい") << false << false << "Shift_JIS";
    // The literal is split after \xFE because the "a" would otherwise be read as one more hex
    // digit of the escape. The bytes 1F 04 are U+041F, "П", low byte first.
    QTest::newRow("utf-16 little endian") << QByteArrayLiteral("\xFF\xFE" "a\0=\0\x1F\x04;\0\r\0\n\0") << ""
                                          << QStringLiteral("a=П;\r\n") << false << true << "";
    // D8 3D DE 00 is the surrogate pair for U+1F600, which has to be accepted as one valid
    // character. The offered windows-1251 is ignored, as it is for UTF-8.
    QTest::newRow("utf-16 big endian") << QByteArrayLiteral("\xFE\xFF\0a\0=\xD8\x3D\xDE\x00\0;") << "windows-1251"
                                       << QStringLiteral("a=\U0001F600;") << false << true << "";
    QTest::newRow("utf-16 BOM only") << QByteArray("\xFF\xFE") << "" << "" << false << true << "";
    // FF FE alone does not make a file UTF-16. Three bytes cannot be whole two-byte units, so the
    // file is read as windows-1252 and the mark becomes "ÿþ".
    QTest::newRow("\"ÿþ\" and an odd byte count is no utf-16") << QByteArray("\xFF\xFEx") << "" << QStringLiteral("ÿþx")
                                                             << false << false << "windows-1252";
    // The bytes 00 D8 form the unit D800, a high surrogate with nothing after it. That is not
    // valid UTF-16, so all four bytes are read singly: FF, FE, 00 and D8 give "ÿþ", U+0000 and
    // "Ø".
    QTest::newRow("\"ÿþ\" and a lone surrogate is no utf-16") << QByteArrayLiteral("\xFF\xFE\x00\xD8") << ""
                                                            << QStringLiteral("ÿþ\u0000Ø") << false << false
                                                            << "windows-1252";
    // clang-format on
}

void tst_Text::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, codePage);
    QFETCH(QString, text);
    QFETCH(bool, utf8);
    QFETCH(bool, bom);
    QFETCH(QString, usedCodePage);

    const QString source = m_dir.filePath("source.txt");
    // The folder "out" is not made here; the first row relies on WriteScriptFile to create it, and
    // later rows overwrite the same target.
    const QString target = m_dir.filePath("out/target.txt");
    WriteBytes(source, bytes);

    const TScriptFile file = ReadScriptFile(source, codePage);
    QCOMPARE(file.FText, text);
    QCOMPARE(file.FEncoding.FUtf8, utf8);
    QCOMPARE(file.FEncoding.FBom, bom);
    QCOMPARE(file.FEncoding.FCodePage, usedCodePage);

    // The encoding goes back exactly as the reader returned it. That is the contract under test:
    // text and encoding together must hold enough to rebuild the file byte for byte.
    WriteScriptFile(target, file.FText, file.FEncoding);
    QCOMPARE(ReadBytes(target), bytes);
}

void tst_Text::everyByteRoundTrips_data()
{
    // clang-format off
    QTest::addColumn<QString>("codePage");
    // These are single-byte code pages, which the test relies on when it expects 256 characters
    // from 256 bytes. A multi-byte page such as Shift_JIS cannot meet that and has no place in
    // this list.
    for (const char *name : {"windows-1250", "windows-1251", "windows-1252", "windows-1253",
                             "windows-1254", "windows-1255", "windows-1256", "windows-1257",
                             "windows-1258", "windows-874", "ISO-8859-1", "ISO-8859-2",
                             "ISO-8859-5", "ISO-8859-7", "ISO-8859-15", "KOI8-R", "CP866"})
        QTest::newRow(name) << QString::fromLatin1(name);
    // clang-format on
}

void tst_Text::everyByteRoundTrips()
{
    QFETCH(QString, codePage);
    QByteArray bytes;
    // Counting down also starts the data with FF FE, the little-endian UTF-16 mark, at an even
    // length. It still is not UTF-16: the later pair DF DE makes the unit DEDF, a low surrogate
    // that follows E0E1 instead of a high one. The reader therefore has to turn to the code page.
    for (int byte = 255; byte >= 0; --byte) // 0xFF first: not UTF-8
        bytes += char(byte);

    const TScriptFile file = DecodeScript(bytes, codePage, "all.bin");
    QVERIFY(!file.FEncoding.FUtf8);
    // One UTF-16 unit per byte shows that no byte was dropped, joined with a neighbour or widened
    // to a pair, which the round trip alone would not tell.
    QCOMPARE(file.FText.size(), 256);
    QCOMPARE(EncodeScript(file.FText, file.FEncoding, "all.bin"), bytes);
}

// Unlike the round trips, these texts were never read from a file, so the encoder must work from
// the three encoding fields alone. "€" in windows-1252 has to become the single byte 80.
void tst_Text::changedTextIsEncoded_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("windows-1251") << QStringLiteral("Пока\r\n") << false << false << "windows-1251"
                                  << QByteArray("\xCF\xEE\xEA\xE0\r\n");
    QTest::newRow("windows-1252 euro") << QStringLiteral("5 €") << false << false << "windows-1252"
                                       << QByteArray("5 \x80");
    QTest::newRow("utf8 BOM") << QStringLiteral("ä") << true << true << "" << QByteArray("\xEF\xBB\xBF\xC3\xA4");
    QTest::newRow("utf8") << QStringLiteral("ä\n") << true << false << "" << QByteArray("\xC3\xA4\n");
    // clang-format on
}

void tst_Text::changedTextIsEncoded()
{
    QFETCH(QString, text);
    QFETCH(bool, utf8);
    QFETCH(bool, bom);
    QFETCH(QString, codePage);
    QFETCH(QByteArray, bytes);
    QCOMPARE(EncodeScript(text, TScriptEncoding{utf8, bom, codePage}, "x.php"), bytes);
}

void tst_Text::unencodableCharacter_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QString>("named");

    QTest::newRow("latin letter in windows-1251") << QStringLiteral("ok\nā") << false << "windows-1251"
                                                  << QStringLiteral("\"ā\" (U+0101) at line 2");
    QTest::newRow("cyrillic in windows-1252") << QStringLiteral("a\r\nb\rП") << false << "windows-1252"
                                              << QStringLiteral("\"П\" (U+041F) at line 3");
    // The emoji takes two UTF-16 units, yet the message must name the whole code point U+1F600 and
    // not half of the pair.
    QTest::newRow("emoji in windows-1252") << QStringLiteral("x\U0001F600") << false << "windows-1252"
                                           << QStringLiteral("\"\U0001F600\" (U+1F600) at line 1");
    QTest::newRow("accent in Shift_JIS") << QStringLiteral("あé") << false << "Shift_JIS"
                                         << QStringLiteral("\"é\" (U+00E9) at line 1");
    // A surrogate without its partner is no character, so even UTF-8 cannot hold it. The row
    // expects just the code and the line, because there is no glyph to quote.
    QTest::newRow("lone surrogate in utf8") << QString(QChar(0xD800)) << true << ""
                                            << QStringLiteral("(U+D800) at line 1");
    // clang-format on
}

void tst_Text::unencodableCharacter()
{
    QFETCH(QString, text);
    QFETCH(bool, utf8);
    QFETCH(QString, codePage);
    QFETCH(QString, named);

    // A folder of its own lets the last check list everything in it. In m_dir the files of other
    // tests would be in that list.
    QTemporaryDir dir;
    const QString kept = dir.filePath("kept.php");
    const QString fresh = dir.filePath("fresh.php");
    WriteBytes(kept, "old");

    const TScriptEncoding encoding{utf8, false, codePage};
    const QString message = ErrorOf([&] { WriteScriptFile(kept, text, encoding); });
    QVERIFY2(message.contains(named), qPrintable(message));
    QVERIFY2(message.contains(kept), qPrintable(message));
    QVERIFY2(message.contains(utf8 ? QStringLiteral("UTF-8") : codePage), qPrintable(message));
    // The same text is also written to a name that does not exist yet, because a failed write must
    // neither damage an old file nor create a new one.
    QVERIFY(ErrorOf([&] { WriteScriptFile(fresh, text, encoding); }) != QStringLiteral("<no error>"));

    QCOMPARE(ReadBytes(kept), QByteArray("old"));
    // Hidden entries are listed too, since the temporary files of a save have names that begin
    // with a dot. One left behind would show here next to kept.php.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"kept.php"});
}

// 82 A0 is "あ" in Shift_JIS and FF is no valid character there. Reading fails outright instead of
// giving a text that could not be written back to the same bytes. The offset counts from 0, so the
// FF after two good bytes is at offset 2.
void tst_Text::multiByteFileThatWouldChangeIsRefused()
{
    const QString path = m_dir.filePath("broken.sjis");
    WriteBytes(path, QByteArray("\x82\xA0\xFF"));
    const QString message = ErrorOf([&] { ReadScriptFile(path, "Shift_JIS"); });
    QVERIFY2(message.contains(path) && message.contains("Shift_JIS") && message.contains("offset 2"),
             qPrintable(message));
}

void tst_Text::utf16KeepsItsByteOrder_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("byteOrder");
    // "Ä" is U+00C4 and "€" is U+20AC, so little endian needs C4 00 AC 20 and big endian 00 C4 20
    // AC. Neither character has two equal bytes, so a swapped order cannot pass unnoticed.
    QTest::addColumn<QByteArray>("changed"); // after "a" became "Ä€"
    QTest::newRow("little endian") << QByteArrayLiteral("\xFF\xFEk\0=\0a\0") << int(TUtf16::LittleEndian)
                                   << QByteArrayLiteral("\xFF\xFEk\0=\0\xC4\0\xAC\x20");
    QTest::newRow("big endian") << QByteArrayLiteral("\xFE\xFF\0k\0=\0a") << int(TUtf16::BigEndian)
                                << QByteArrayLiteral("\xFE\xFF\0k\0=\0\xC4\x20\xAC");
    // clang-format on
}

void tst_Text::utf16KeepsItsByteOrder()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, byteOrder);
    QFETCH(QByteArray, changed);
    const TScriptFile file = DecodeScript(bytes, "", "x.txt");
    QCOMPARE(file.FText, QStringLiteral("k=a"));
    QCOMPARE(int(file.FEncoding.FUtf16), byteOrder);
    // Encoding a changed text proves that the byte order comes from FEncoding; the text itself
    // carries no trace of it.
    QCOMPARE(EncodeScript(QStringLiteral("k=Ä€"), file.FEncoding, "x.txt"), changed);
}

// A large file is read in pieces; characters cut by a piece's end and a fault far into the file
// must come out as reading the file whole gives them.
void tst_Text::largeFileReadsAsAWhole_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("bytes");
    // 4 << 20 is 4194304 bytes. The rows place their special bytes around multiples of this
    // number, so they test the seams just as long as the reader's pieces have this size; change
    // both together.
    const QByteArray piece(4 << 20, 'a');
    // C3 is the last byte of the first piece, at offset 4194303, and A9 the first of the second.
    // The next row cuts its character in the middle, with two bytes on each side.
    QTest::newRow("two-byte character across pieces") << piece.left(piece.size() - 1) + "\xC3\xA9" + "b";
    QTest::newRow("four-byte character across pieces") << piece.left(piece.size() - 2) + "\xF0\x9F\x98\x80" + "b";
    // The three BOM bytes shift everything after them, so "€" starts at offset 8388611, beyond two
    // full pieces. The BOM must be taken off the first piece only.
    QTest::newRow("BOM and three pieces") << "\xEF\xBB\xBF" + piece + piece + "\xE2\x82\xAC";
    // The whole first piece is valid UTF-8 before E9 appears. The result must still be
    // windows-1252 for the entire file, not UTF-8 up to the fault.
    QTest::newRow("invalid byte in the second piece") << piece + "caf\xE9";
    // E2 82 could still be completed by a next piece, so the fault shows only when the file ends.
    QTest::newRow("cut sequence at the very end") << piece + "\xE2\x82";
    // clang-format on
}

void tst_Text::largeFileReadsAsAWhole()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath("large.txt");
    WriteBytes(path, bytes);
    const TScriptFile read = ReadScriptFile(path, "");
    // Decoding the same bytes in one go supplies the expected result, so the rows need no expected
    // columns.
    const TScriptFile whole = DecodeScript(bytes, "", path);
    // Comparing the sizes first puts two numbers into the failure message; the check of the text
    // itself would report no more than true or false.
    QCOMPARE(read.FText.size(), whole.FText.size());
    QVERIFY(read.FText == whole.FText);
    QCOMPARE(read.FEncoding.FUtf8, whole.FEncoding.FUtf8);
    QCOMPARE(read.FEncoding.FBom, whole.FEncoding.FBom);
    QCOMPARE(read.FEncoding.FCodePage, whole.FEncoding.FCodePage);
}

// A FIFO would make the reader wait for a writer, a device may never end: neither is opened.
void tst_Text::onlyRegularFilesAreRead_data()
{
    // clang-format off
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo.php" << "a FIFO";
    // Links are followed before the kind is judged: the message describes what the link leads to
    // but names the path that was asked for.
    QTest::newRow("link to a FIFO") << "to-fifo.php" << "a FIFO";
    QTest::newRow("link to a device") << "to-null.php" << "a device";
    // clang-format on
}

void tst_Text::onlyRegularFilesAreRead()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath("fifo.php")).constData(), 0600), 0);
    QVERIFY(QFile::link(dir.filePath("fifo.php"), dir.filePath("to-fifo.php")));
    QVERIFY(QFile::link("/dev/null", dir.filePath("to-null.php")));
    const QString path = dir.filePath(name);
    try {
        ReadScriptFile(path, "");
        // Getting here means that the read succeeded. The catch below takes just ENotRegularFile,
        // so an error of another type leaves the slot and fails the test too.
        QFAIL("read without an error");
    } catch (const ENotRegularFile &e) {
        // Passing both values to a single arg call fills them in one pass, so a path that happened
        // to contain "%2" would stay as it is.
        QCOMPARE(e.message(), QStringLiteral("Cannot open file %1: it is %2, not a regular file").arg(path, kind));
    }
}

void tst_Text::unopenableFile_data()
{
    // clang-format off
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << "no/such/file.php";
    // A folder gets the same short message as a missing file, not the "not a regular file" one
    // that a FIFO gets.
    QTest::newRow("folder") << "a-folder";
    // clang-format on
}

void tst_Text::unopenableFile()
{
    QFETCH(QString, name);
    // mkpath also succeeds when the folder is already there, so repeating it for each row in the
    // shared m_dir is harmless.
    QVERIFY(QDir(m_dir.path()).mkpath("a-folder"));
    const QString path = m_dir.filePath(name);
    QCOMPARE(ErrorOf([&] { ReadScriptFile(path, ""); }), "Cannot open file " + path);
}

// The second row is plain ASCII and would never need the code page. The unknown name must be
// reported all the same, so that a mistyped setting does not go unnoticed until a legacy file
// turns up.
void tst_Text::unknownCodePage_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("legacy file") << QByteArray("caf\xE9");
    QTest::newRow("utf8 file") << QByteArray("plain");
    // clang-format on
}

void tst_Text::unknownCodePage()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(ErrorOf([&] { DecodeScript(bytes, "windows-9999", "x.php"); }), "Unknown code page \"windows-9999\".");
}

void tst_Text::writeCreatesFolders()
{
    const QString path = m_dir.filePath("dest/de/sub/lang.php");
    WriteScriptFile(path, QStringLiteral("$l['a'] = 'Ä';\r\n"), TScriptEncoding{false, false, "windows-1252"});
    QCOMPARE(ReadBytes(path), QByteArray("$l['a'] = '\xC4';\r\n"));
    // The second text is shorter than the first. Reading back exactly "b" shows that the old
    // content is replaced and no tail of it remains.
    WriteScriptFile(path, QStringLiteral("b"), TScriptEncoding{});
    QCOMPARE(ReadBytes(path), QByteArray("b"));
}

void tst_Text::writeFailureIsClear()
{
    // A regular file stands where a folder is needed, so creating the path fails for any user. A
    // folder without write permission would not stop a test run as root.
    const QString blocker = m_dir.filePath("blocker");
    WriteBytes(blocker, "a file, not a folder");
    const QString path = blocker + "/lang.php";
    const QString message = ErrorOf([&] { SaveFileAtomically(path, "x"); });
    QVERIFY2(message.startsWith("Cannot create") && message.contains(path), qPrintable(message));
    QCOMPARE(ReadBytes(blocker), QByteArray("a file, not a folder"));
}

// The paths are resolved before they are compared: "dest/de/../../a.php" comes down to "a.php",
// outside the folder, although it begins with "dest/". The folder does not count as inside itself.
void tst_Text::isInsideFolder_data()
{
    // clang-format off
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("inside");
    QTest::newRow("plain") << "dest/a.php" << true;
    QTest::newRow("subfolder") << "dest/de/a.php" << true;
    QTest::newRow("dot") << "dest/./a.php" << true;
    QTest::newRow("down and up") << "dest/de/../a.php" << true;
    QTest::newRow("up") << "dest/../a.php" << false;
    QTest::newRow("up twice") << "dest/de/../../a.php" << false;
    QTest::newRow("folder itself") << "dest" << false;
    QTest::newRow("folder with slash") << "dest/" << false;
    // A bare prefix test would accept this one, because "dest2/a.php" starts with "dest". The
    // match has to end at a path separator.
    QTest::newRow("longer sibling name") << "dest2/a.php" << false;
    // clang-format on
}

void tst_Text::isInsideFolder()
{
    QFETCH(QString, path);
    QFETCH(bool, inside);
    QCOMPARE(IsInsideFolder(m_dir.filePath(path), m_dir.filePath("dest")), inside);
    // The folder may be given with a closing slash or without; both spellings must give the same
    // answer.
    QCOMPARE(IsInsideFolder(m_dir.filePath(path), m_dir.filePath("dest") + "/"), inside);
}

void tst_Text::legacyCodePagesAreUsable()
{
    const QStringList names = LegacyCodePages();
    for (const char *expected : {"windows-1250", "windows-1251", "windows-1252", "windows-1258", "ISO-8859-1",
                                 "ISO-8859-15", "KOI8-R", "CP866", "Shift_JIS", "GBK", "Big5", "EUC-KR"})
        QVERIFY2(names.contains(expected), expected);
    for (const QString &name : names) {
        // A4 after "=" has no lead byte, so the data is not UTF-8 and the named code page has to
        // be used. The pair must survive in every listed page, whether that reads it as two
        // characters or as one two-byte character. A page that cannot bring it back does not
        // belong in the list.
        const TScriptFile file = DecodeScript(QByteArray("key=\xA4\xA4\r\n"), name, "x.ini");
        QCOMPARE(file.FEncoding.FCodePage, name);
        QCOMPARE(EncodeScript(file.FText, file.FEncoding, "x.ini"), QByteArray("key=\xA4\xA4\r\n"));
    }
}

namespace {

// Every entry of a folder tree, hidden ones included, relative to the root.
QStringList Entries(const QString &root)
{
    // The iterator promises no order, so the names are sorted to be comparable with a fixed list.
    QStringList names;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(root).relativeFilePath(it.next());
    names.sort();
    return names;
}

} // namespace

void tst_Text::saveRunRenamesAtCommit()
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.php");
    const QString b = dir.filePath("new/sub/b.php");
    WriteBytes(a, "old a");
    // Each Write puts the content into a temporary file and Commit renames those files onto their
    // destinations. Until then Pending counts the files waiting for their rename.
    TSaveRun run;
    run.Write(a, "new a");
    run.Write(b, "new b");
    // Nothing reaches a destination before the commit.
    QCOMPARE(ReadBytes(a), QByteArray("old a"));
    QCOMPARE(ReadBytes(b), QByteArray("<missing>"));
    QCOMPARE(run.Pending(), 2);
    run.Commit();
    QCOMPARE(run.Pending(), 0);
    QCOMPARE(ReadBytes(a), QByteArray("new a"));
    QCOMPARE(ReadBytes(b), QByteArray("new b"));
    // The full listing shows two things at once: the missing folders were made, and no temporary
    // file outlived the commit.
    QCOMPARE(Entries(dir.path()), QStringList({"a.php", "new", "new/sub", "new/sub/b.php"}));
    run.Commit(); // nothing left to do
    QCOMPARE(ReadBytes(a), QByteArray("new a"));
}

void tst_Text::saveRunKeepsPermissionsAndLinks()
{
    QTemporaryDir dir;
    const QString kept = dir.filePath("kept.php");
    WriteBytes(kept, "old");
    // The mode is narrower than what a new file commonly gets, with no rights for others. A save
    // that put a fresh file in place without copying the mode would be noticed.
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(kept, mode));
    const QString target = dir.filePath("target.php");
    WriteBytes(target, "old target");
    const QString link = dir.filePath("link.php");
    QVERIFY(QFile::link(target, link));
    // Both destinations go through one run. Renaming onto link.php itself would replace the link
    // with a plain file and leave target.php old, so the run has to resolve the link first.
    TSaveRun run;
    run.Write(kept, "new");
    run.Write(link, "through the link");
    run.Commit();
    // Qt also reports what the current user may do, in the ReadUser, WriteUser and ExeUser bits.
    // They are masked out because mode names just owner and group bits.
    QCOMPARE(QFileInfo(kept).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), mode);
    // As a single save does, the file a link names is saved and the link stays a link.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadBytes(target), QByteArray("through the link"));
}

void tst_Text::saveRunNotCommittedLeavesNothing()
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.php");
    WriteBytes(a, "old a");
    {
        // The inner block ends the run's life without a commit, so its destructor has done its
        // cleaning before the checks that follow.
        TSaveRun run;
        run.Write(a, "new a");
        run.Write(dir.filePath("b.php"), "new b");
        // The temporary files are in the destination's own folder, and a rename needs that: it
        // cannot cross from one file system to another.
        QCOMPARE(Entries(dir.path()).size(), 3); // a.php and two temporary files
    }
    QCOMPARE(ReadBytes(a), QByteArray("old a"));
    QCOMPARE(Entries(dir.path()), QStringList({"a.php"}));
}

void tst_Text::saveRunFailureKeepsWhatWasRenamed()
{
    QTemporaryDir dir;
    const QString first = dir.filePath("first.php");
    const QString blocked = dir.filePath("blocked.php");
    const QString last = dir.filePath("last.php");
    // Files are renamed in the order they were written, and the commit stops at the first failure.
    // Here "first" is in place, "blocked" fails and "last" is not tried.
    TSaveRun run;
    run.Write(first, "first");
    run.Write(blocked, "blocked");
    run.Write(last, "last");
    // A folder took the second destination's name since it was written: no file can replace it.
    QVERIFY(QDir().mkpath(blocked + "/inside"));
    const QString message = ErrorOf([&] { run.Commit(); });
    QVERIFY2(message.startsWith("Cannot write file " + blocked), qPrintable(message));
    QCOMPARE(ReadBytes(first), QByteArray("first"));
    QCOMPARE(ReadBytes(last), QByteArray("<missing>"));
    // The failed file and the one after it still count as pending; the renamed one does not. A
    // finished rename is not taken back.
    QCOMPARE(run.Pending(), 2);
}

// A text is encoded as it is written, in pieces; a text the encoding cannot hold leaves no file
// behind, and a commit after that error still saves the files written before it.
void tst_Text::saveRunWritesTextInItsEncoding()
{
    QTemporaryDir dir;
    const QString big = dir.filePath("big.php");
    const QString legacy = dir.filePath("legacy.php");
    const QString broken = dir.filePath("broken.php");
    WriteBytes(broken, "old");
    // Longer than one piece, with a character cut at a piece's end if the pieces cut it.
    QString text = QString(3 << 20, u'a') + QString::fromUtf8("\xc3\xa9\xf0\x9f\x98\x80") + "end";
    // The emoji's high surrogate lands at index 1048575 and its low one at 1048576, so pieces of 1
    // << 20 units would cut the pair. Encoding the halves separately would spoil the character or
    // report a lone surrogate.
    text.insert((1 << 20) - 1, QString::fromUtf8("\xf0\x9f\x98\x80"));
    TSaveRun run;
    run.Write(big, text, TScriptEncoding{true, true, QString()});
    run.Write(legacy, QString::fromUtf8("caf\xc3\xa9"), TScriptEncoding{false, false, QStringLiteral("windows-1252")});
    // The high surrogate is followed by "x", not by a low one, so waiting for more text cannot
    // mend it. The write has to fail and drop its temporary file.
    const QString message = ErrorOf([&] { run.Write(broken, QString(QChar(0xD800)) + "x", TScriptEncoding{}); });
    QVERIFY2(message.contains("broken.php"), qPrintable(message));
    QCOMPARE(run.Pending(), 2);
    run.Commit();
    // The BOM must appear once, before the first piece, and not again at the start of later ones.
    QCOMPARE(ReadBytes(big), QByteArray("\xef\xbb\xbf") + text.toUtf8());
    QCOMPARE(ReadBytes(legacy), QByteArray("caf\xe9"));
    QCOMPARE(ReadBytes(broken), QByteArray("old"));
    QCOMPARE(Entries(dir.path()), QStringList({"big.php", "broken.php", "legacy.php"}));
}

// A temporary name is a dot, the file's name, ".lexifold-", then host mark, process id and counter
// joined by "-", with an optional attempt number. The capital words are placeholders that the test
// replaces with real values, since they differ from one run to the next.
void tst_Text::saveRunRemovesWhatKilledRunsLeft_data()
{
    // clang-format off
    QTest::addColumn<QString>("left"); // HOST: this host's mark; DEAD, LIVE, SELF: a process that ended, one that runs, this one
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("removed");
    QTest::newRow("a killed run's") << ".a.php.lexifold-HOST-DEAD-7" << false << true;
    QTest::newRow("a killed run's second attempt") << ".a.php.lexifold-HOST-DEAD-7-2" << false << true;
    QTest::newRow("another process's, running") << ".a.php.lexifold-HOST-LIVE-7" << false << false;
    QTest::newRow("another run's of this process") << ".a.php.lexifold-HOST-SELF-7" << false << false;
    // A folder can be shared between hosts, and a process id says nothing about a process
    // elsewhere. Such a file stays even though its number belongs to an ended process here.
    QTest::newRow("another host's") << ".a.php.lexifold-OTHER-DEAD-7" << false << false;
    QTest::newRow("not hidden") << "a.php.lexifold-HOST-DEAD-7" << false << false;
    QTest::newRow("more after the counter") << ".a.php.lexifold-HOST-DEAD-7.bak" << false << false;
    QTest::newRow("no counter") << ".a.php.lexifold-HOST-DEAD-" << false << false;
    QTest::newRow("a folder so named") << ".a.php.lexifold-HOST-DEAD-7" << true << false;
    // clang-format on
}

// A run that was killed leaves its temporary files; the next run saving into that folder
// removes them, and only them: files of our naming whose process has ended on this host.
void tst_Text::saveRunRemovesWhatKilledRunsLeft()
{
    QFETCH(QString, left);
    QFETCH(bool, folder);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QString a = dir.filePath("a.php");
    WriteBytes(a, "old a");
    QString probe; // one of this process's temporary names, for this host's mark
    {
        TSaveRun run;
        run.Write(a, "new a");
        const QStringList entries = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(entries.size(), 2);
        // value(0) gives an empty string when nothing matches, so a missing temporary file fails
        // the check below instead of indexing out of range.
        probe = entries.filter(".lexifold-").value(0);
    }
    const QString self = QString::number(getpid());
    QVERIFY2(probe.startsWith(".a.php.lexifold-") && probe.contains("-" + self + "-"), qPrintable(probe));
    // The first section call keeps what follows ".lexifold-", and the second cuts that at its
    // first "-". From ".a.php.lexifold-H-12-7" it takes "H".
    const QString host = probe.section(".lexifold-", 1).section('-', 0, 0);
    QString other = host;
    // Swapping the first character for "0", or for "1" if it was "0" already, gives a mark of the
    // same length that is sure to differ from this host's.
    other[0] = other[0] == u'0' ? u'1' : u'0';
    QProcess ended;
    ended.start("true");
    QVERIFY(ended.waitForStarted());
    // The id has to be read between start and finish, because QProcess reports 0 once the process
    // has ended. Waiting for the finish also collects the child; an uncollected one would still
    // hold its id and look alive.
    const QString dead = QString::number(ended.processId());
    QVERIFY(ended.waitForFinished());
    QProcess running;
    // Sleeps far longer than the save below takes, so its id belongs to a living process while the
    // run looks for leftovers.
    running.start("sleep", {"60"});
    QVERIFY(running.waitForStarted());
    const QString live = QString::number(running.processId());
    const QString name = QString(left)
                             .replace("HOST", host)
                             .replace("OTHER", other)
                             .replace("DEAD", dead)
                             .replace("LIVE", live)
                             .replace("SELF", self);
    const QString leftover = dir.filePath(name);
    if (folder)
        QVERIFY(QDir().mkpath(leftover + "/inside"));
    else
        WriteBytes(leftover, "half written");

    TSaveRun run;
    // The run saves b.php although the leftover is named after a.php. Cleaning goes by the folder
    // being saved into, not by the destination's name.
    run.Write(dir.filePath("b.php"), "new b");
    run.Commit();
    // Killed only after the commit, since the LIVE row needs the process running until then, and
    // before the checks, which may return early.
    running.kill();
    running.waitForFinished();
    QCOMPARE(QFileInfo::exists(leftover), !removed);
    QCOMPARE(ReadBytes(a), QByteArray("old a"));
    QCOMPARE(ReadBytes(dir.filePath("b.php")), QByteArray("new b"));
}

// Supplies main with a QCoreApplication, so no display is needed. The .moc file is included at the
// end because the Q_OBJECT class is defined in this source file and the generated code needs its
// full definition.
QTEST_GUILESS_MAIN(tst_Text)
#include "tst_text.moc"
