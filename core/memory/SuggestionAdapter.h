#pragma once

#include <QString>
#include <optional>

namespace lexifold {

/// A remembered translation made to fit a new source text that differs from the remembered
/// source only in numbers or placeholders (printf's %s and %1$d, {0} and {name}, :name,
/// %name%, $1): each one that changed is changed in the translation too. Nothing when the
/// texts differ in anything else, or a changed number or placeholder does not occur exactly
/// once in the translation.
std::optional<QString> AdaptTranslation(const QString &rememberedSource, const QString &translation,
                                        const QString &newSource);

} // namespace lexifold
