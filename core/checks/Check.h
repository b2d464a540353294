#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace lexifold {

/// What a quality check looks at: one phrase with its translation as stored.
struct TCheckedPhrase {
    QString Token;
    QString Source;
    QString Translation;
    /// "Fits the file" (the per-phrase read-back); nothing where it could not be tried.
    std::optional<bool> Fits;
    /// The phrase's state says its translation is meant as it stands, even when it is blank
    /// or equals the source.
    bool MeantAsIs = false;
};

/// One quality check. Checks are plain and stateless: Checks() holds one of each.
class TCheck {
public:
    virtual ~TCheck() = default;
    /// The name listings show ("placeholders").
    virtual QString Name() const = 0;
    /// A short detail when the phrase has this problem; a null string when it has not.
    virtual QString Problem(const TCheckedPhrase &phrase) const = 0;
};

/// Every check, in the order listings show their problems. A new check is one class and one
/// row of this table (Checks.cpp).
const std::vector<std::unique_ptr<TCheck>> &Checks();
/// The check of that name; nullptr for none.
const TCheck *FindCheck(const QString &name);

// The checks, one file each.
std::unique_ptr<TCheck> MakeFitCheck();
std::unique_ptr<TCheck> MakePlaceholderCheck();
std::unique_ptr<TCheck> MakeTagCheck();
std::unique_ptr<TCheck> MakeWhitespaceCheck();
std::unique_ptr<TCheck> MakeEndPunctuationCheck();
std::unique_ptr<TCheck> MakeUntranslatedCheck();
std::unique_ptr<TCheck> MakeLengthCheck();

} // namespace lexifold
