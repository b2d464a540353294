#include "InterfaceLanguage.h"

#include "Error.h"

#include <QCoreApplication>
#include <QDir>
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

// The installed translation, one at a time; the application owns it.
QPointer<QTranslator> installed;

void Install(std::unique_ptr<QTranslator> translator)
{
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    if (translator) {
        installed = translator.release();
        installed->setParent(QCoreApplication::instance());
        QCoreApplication::installTranslator(installed);
    }
}

// The translation into one language ("de_DE" falls back to "de"); null when there is none.
std::unique_ptr<QTranslator> Load(QString language)
{
    language.replace(u'-', u'_');
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(prefix + language, folder))
        return nullptr;
    return translator;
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
            throw Error(QStringLiteral("--lang needs a language, e.g. --lang de"));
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
            if (auto translator = Load(wanted)) {
                Install(std::move(translator));
                return;
            }
        }
        Install(nullptr);
        return;
    }
    if (IsEnglish(language)) {
        Install(nullptr);
        return;
    }
    auto translator = Load(language);
    if (!translator)
        throw Error(QStringLiteral("--lang %1: no translation into that language (translated: %2; English needs none)")
                        .arg(language, TranslatedLanguages().join(QStringLiteral(", "))));
    Install(std::move(translator));
}

QStringList TranslatedLanguages()
{
    QStringList languages;
    for (const QString &file : QDir(folder).entryList({prefix + QStringLiteral("*.qm")}, QDir::Files, QDir::Name))
        languages.append(file.mid(prefix.size()).chopped(3));
    return languages;
}

} // namespace lexifold
