#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace lexifold {

class Dataset;
class TEscapingEditor;
class TScriptView;

/// Binds an editor to one field of a dataset's current record: the editor follows the record,
/// and typing starts an edit of the record and sets the field. Leaving the record posts it
/// (the dataset does that on every move).
class TFieldLink : public QObject {
    Q_OBJECT
public:
    TFieldLink(Dataset &dataset, QString field, QLineEdit *editor);
    TFieldLink(Dataset &dataset, QString field, TScriptView *editor);
    /// An editable combo box: its edit text is the field.
    TFieldLink(Dataset &dataset, QString field, QComboBox *editor);
    /// An expression's escaping rule.
    TFieldLink(Dataset &dataset, QString field, TEscapingEditor *editor);

private:
    /// Shows the current record's value (the empty text without one).
    void Refresh();
    TFieldLink(Dataset &dataset, QString field, QWidget *editor, std::function<QString()> get,
               std::function<void(const QString &)> set, std::function<void(bool)> setReadOnly);
    void EditorChanged();

    Dataset &m_dataset;
    QString m_field;
    QWidget *m_editor;
    std::function<QString()> m_get;
    std::function<void(const QString &)> m_set;
    std::function<void(bool)> m_setReadOnly;
    bool m_updating = false;
};

} // namespace lexifold
