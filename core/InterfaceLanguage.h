#pragma once

#include <QString>
#include <QStringList>

namespace lexifold {

/// The language named by "--lang LANGUAGE" (or "--lang=LANGUAGE") among the arguments, empty
/// when the option is not there. Raises an Error when the option has no language.
QString LanguageFromArguments(const QStringList &arguments);

/// Translates the interface into LANGUAGE ("de", "de_DE", "de-AT"), or, when LANGUAGE is
/// empty, into the first of the system's languages that is English or translated. English,
/// the language the interface is written in, needs no translation. Replaces the translation
/// installed by an earlier call. Raises an Error naming --lang when LANGUAGE is neither.
/// Needs a QCoreApplication.
void InstallInterfaceLanguage(const QString &language);

/// The languages with a translation ("de", ...), for messages and tests.
QStringList TranslatedLanguages();

} // namespace lexifold
