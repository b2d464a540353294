#include "InterfaceLanguage.h"

#include "CoreText.h"
#include "Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <memory>

namespace lexifold {

namespace {

// lrelease's output, built into the program (translations/CMakeLists.txt).
const QString folder = QStringLiteral(":/i18n");
const QString prefix = QStringLiteral("lexifold_");

bool IsEnglish(const QString &language)
{
    return QLocale(language).language() == QLocale::English;
}

// The installed translations: Lexifold's, and Qt's own (its dialogs' buttons, the option
// parser's headings) where the system has it. The application owns them.
QPointer<QTranslator> installed;
QPointer<QTranslator> installedQt;

void Install(QPointer<QTranslator> &slot, std::unique_ptr<QTranslator> translator)
{
    if (slot) {
        QCoreApplication::removeTranslator(slot);
        delete slot;
    }
    if (translator) {
        slot = translator.release();
        slot->setParent(QCoreApplication::instance());
        QCoreApplication::installTranslator(slot);
    }
}

// A translation file ("lexifold_de_AT" falls back to "lexifold_de"); null when there is none.
std::unique_ptr<QTranslator> Load(const QString &name, const QString &directory)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, directory))
        return nullptr;
    return translator;
}

// Installs the translation into one language; false when Lexifold has none.
bool InstallTranslated(QString language)
{
    language.replace(u'-', u'_');
    auto translator = Load(prefix + language, folder);
    if (!translator)
        return false;
    Install(installed, std::move(translator));
    Install(installedQt, Load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    return true;
}

void InstallEnglish()
{
    Install(installed, nullptr);
    Install(installedQt, nullptr);
}

} // namespace

QString LanguageFromArguments(const QStringList &arguments)
{
    const QString option = QStringLiteral("--lang");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        QString language;
        if (argument == option)
            language = i + 1 < arguments.size() ? arguments[i + 1] : QString();
        else if (argument.startsWith(option + u'='))
            language = argument.mid(option.size() + 1);
        else
            continue;
        if (language.isEmpty())
            throw Error(TCoreText::tr("--lang needs a language, e.g. --lang de"));
        return language;
    }
    return {};
}

void InstallInterfaceLanguage(const QString &language)
{
    if (language.isEmpty()) {
        // The system's languages in the user's order of preference: the first that is English
        // or translated wins.
        for (const QString &wanted : QLocale::system().uiLanguages()) {
            if (IsEnglish(wanted) || QLocale(wanted).language() == QLocale::C)
                break;
            if (InstallTranslated(wanted))
                return;
        }
        InstallEnglish();
        return;
    }
    if (IsEnglish(language)) {
        InstallEnglish();
        return;
    }
    if (!InstallTranslated(language))
        throw Error(TCoreText::tr("--lang %1: no translation into that language (translated: %2; English needs none)")
                        .arg(language, TranslatedLanguages().join(QStringLiteral(", "))));
}

QStringList TranslatedLanguages()
{
    QStringList languages;
    for (const QString &file : QDir(folder).entryList({prefix + QStringLiteral("*.qm")}, QDir::Files, QDir::Name))
        languages.append(file.mid(prefix.size()).chopped(3));
    return languages;
}

} // namespace lexifold
