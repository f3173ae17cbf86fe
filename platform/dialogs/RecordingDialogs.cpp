/*
 * Plays back a test's prepared answers in place of real dialogs. Messages are only recorded, while
 * questions and file dialogs also take the front entry of their own queue. When that queue is
 * empty, the call is marked, recorded and passed to a replaceable handler. Scripting must
 * therefore come before the screen code that asks.
 */
#include "RecordingDialogs.h"

namespace orvela
{

namespace
{

DialogCallKind callKindOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return DialogCallKind::Warning;
    case MessageKind::Information:
        return DialogCallKind::Information;
    case MessageKind::Error:
        return DialogCallKind::Error;
    }
    return DialogCallKind::Error;
}

} // namespace

// With this default handler the fallback returns after reportUnscripted() are not reached, since
// the exception leaves first.
RecordingDialogs::RecordingDialogs() : m_unscripted([](const QString &message) { throw UnscriptedDialog(message); })
{
}

RecordingDialogs &RecordingDialogs::answer(bool yes)
{
    // After answerYes().answerNo() the first question returns true, the second false, and a third
    // is unscripted.
    m_answers.enqueue(yes);
    return *this;
}

RecordingDialogs &RecordingDialogs::answerFileName(const QString &path)
{
    m_fileNames.enqueue(path);
    return *this;
}

void RecordingDialogs::onUnscripted(std::function<void(const QString &)> handler)
{
    m_unscripted = std::move(handler);
}

void RecordingDialogs::message(MessageKind kind, const QString &text, const QString &title)
{
    // Messages need no answer, so they take nothing from the queues and are never unscripted.
    m_calls.append({callKindOf(kind), text, title, {}, {}});
}

bool RecordingDialogs::askYesNo(const QString &text, const QString &title)
{
    DialogCall call{DialogCallKind::Question, text, title, {}, {}};
    if (m_answers.isEmpty()) {
        call.scripted = false;
        // Recorded before the handler runs, because the handler may throw and the call must still
        // show up in calls().
        m_calls.append(call);
        reportUnscripted(call);
        return false;
    }
    m_calls.append(call);
    return m_answers.dequeue();
}

QString RecordingDialogs::openFileName(const QString &caption, const QString &folder, const QString &filter)
{
    return fileName(DialogCallKind::OpenFile, caption, folder, filter);
}

QString RecordingDialogs::saveFileName(const QString &caption, const QString &suggestedPath, const QString &filter)
{
    return fileName(DialogCallKind::SaveFile, caption, suggestedPath, filter);
}

QString RecordingDialogs::fileName(DialogCallKind kind, const QString &caption, const QString &folder,
                                   const QString &filter)
{
    // The caption is stored as the call's text and the title stays empty, so texts() and
    // lastText() cover file dialogs too.
    DialogCall call{kind, caption, {}, folder, filter};
    if (m_fileNames.isEmpty()) {
        call.scripted = false;
        m_calls.append(call);
        reportUnscripted(call);
        return {};
    }
    m_calls.append(call);
    return m_fileNames.dequeue();
}

void RecordingDialogs::reportUnscripted(const DialogCall &call)
{
    const QString what =
        call.kind == DialogCallKind::Question ? QStringLiteral("question") : QStringLiteral("file dialog");
    // An empty std::function would throw when called, so passing one to onUnscripted() silences
    // the report.
    if (m_unscripted)
        m_unscripted(QStringLiteral("unscripted %1: \"%2\"").arg(what, call.text));
}

QStringList RecordingDialogs::texts() const
{
    QStringList result;
    for (const DialogCall &call : m_calls)
        result.append(call.text);
    return result;
}

void RecordingDialogs::clear()
{
    // The unscripted handler is kept; only the recorded calls and the remaining answers go.
    m_calls.clear();
    m_answers.clear();
    m_fileNames.clear();
}

} // namespace orvela
