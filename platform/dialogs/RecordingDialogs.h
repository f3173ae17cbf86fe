#pragma once

#include "Dialogs.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace orvela
{

enum class DialogCallKind { Warning, Information, Error, Question, OpenFile, SaveFile };

// One dialog a screen asked for, as it asked for it.
struct DialogCall {
    DialogCallKind kind;
    QString text;         // the message or question; the caption of a file dialog
    QString title;        // as the caller passed it (empty when it passed none)
    QString folder;       // file dialogs: the folder or suggested path
    QString filter;       // file dialogs
    bool scripted = true; // false when a question found no answer in the script
};

// A question or file dialog that the test did not script an answer for.
class UnscriptedDialog : public std::logic_error
{
public:
    explicit UnscriptedDialog(const QString &message) : std::logic_error(message.toStdString()) {}
};

// The dialogs of a test: shows nothing, records every call in order and answers from a script.
// Yes/No answers and file names are two separate queues, taken from the front.
//
// A question or file dialog with nothing left in its queue is recorded with scripted = false and
// then handed to the unscripted handler. By default that throws UnscriptedDialog, which fails a test
// that calls the screen's handler directly, with the question in the message. Where the call comes
// through Qt's event loop (a clicked button), an exception must not cross Qt: install a handler
// that reports the failure instead (e.g. ADD_FAILURE()); the dialog then answers "아니오" or cancels.
class RecordingDialogs : public Dialogs
{
public:
    RecordingDialogs();

    RecordingDialogs &answerYes() { return answer(true); }
    RecordingDialogs &answerNo() { return answer(false); }
    RecordingDialogs &answer(bool yes);
    // An empty name answers as a cancelled file dialog.
    RecordingDialogs &answerFileName(const QString &path);
    void onUnscripted(std::function<void(const QString &message)> handler);

    bool askYesNo(const QString &text, const QString &title = {}) override;
    QString openFileName(const QString &caption, const QString &folder, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &suggestedPath, const QString &filter) override;

    const QList<DialogCall> &calls() const { return m_calls; }
    // The texts of all calls, in order; the common thing a test compares.
    QStringList texts() const;
    QString lastText() const { return m_calls.isEmpty() ? QString() : m_calls.last().text; }
    // Scripted answers no dialog has taken yet.
    int unusedAnswers() const { return int(m_answers.size() + m_fileNames.size()); }
    void clear();

protected:
    void message(MessageKind kind, const QString &text, const QString &title) override;

private:
    QString fileName(DialogCallKind kind, const QString &caption, const QString &folder, const QString &filter);
    void reportUnscripted(const DialogCall &call);

    QList<DialogCall> m_calls;
    QQueue<bool> m_answers;
    QQueue<QString> m_fileNames;
    std::function<void(const QString &)> m_unscripted;
};

} // namespace orvela
