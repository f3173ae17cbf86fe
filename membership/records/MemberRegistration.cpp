/*
 * Builds the insert request for a new member and settles which member number it gets. A background
 * thread looks up a number and hands it to the receiver unless a newer fetch or a drop has
 * outdated it. On saving, insertWithFreeNumber sends the request and moves to another number while
 * the server answers that the number is taken. The lookup is thus only a suggestion, and the
 * server's answer decides.
 */
#include "MemberRegistration.h"

#include "IniSettings.h"
#include "MemberSaveRules.h"
#include "TMainForm.h"
#include "TextCipher.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <memory>

namespace orvela::membership
{

namespace
{

// The sex list shows "성별" until one is chosen; only a choice is stored.
QString sexText(const QString &shown)
{
    const QString sex = shown.trimmed();
    return sex == QStringLiteral("여") || sex == QStringLiteral("남") ? sex : QString();
}

} // namespace

common::ServiceQuery personInfoInsertQuery(const NewMember &m, const QString &churchCode)
{
    // Name, mobile number and email are trimmed before encryption, so stray spaces do not end up
    // in the stored cipher text, and the church code is the key needed to read them again. The
    // address is added unchanged because readCommonMemberBoxes has already encoded it.
    common::ServiceQuery query;
    query.add(QStringLiteral("per_num"), m.per_num)
        .add(QStringLiteral("name"), EncryptWithKey(churchCode, m.name.trimmed()))
        .add(QStringLiteral("name2"), m.name2)
        .add(QStringLiteral("family_code"), m.family_code)
        .add(QStringLiteral("sex"), sexText(m.sex))
        .add(QStringLiteral("birthday"), m.birthday)
        .add(QStringLiteral("registDay"), m.registDay)
        .add(QStringLiteral("lunar_sun"), m.lunar_sun)
        .add(QStringLiteral("wedding"), m.wedding)
        .add(QStringLiteral("office_tel"), m.office_tel)
        .add(QStringLiteral("home_tel"), m.home_tel)
        .add(QStringLiteral("post_num"), m.post_num)
        .add(QStringLiteral("hand_phone"), EncryptWithKey(churchCode, m.hand_phone.trimmed()))
        .add(QStringLiteral("singub"), chosenListText(m.singub))
        .add(QStringLiteral("jikbun"), chosenListText(m.jikbun))
        .add(QStringLiteral("address"), m.address)
        .add(QStringLiteral("church"), m.church)
        .add(QStringLiteral("leader"), m.leader)
        .add(QStringLiteral("leader_tel"), m.leader_tel)
        .add(QStringLiteral("kyogu"), chosenListText(m.kyogu).trimmed())
        .add(QStringLiteral("guyuk"), chosenListText(m.guyuk))
        .add(QStringLiteral("state"), chosenListText(m.state).trimmed())
        .add(QStringLiteral("email"), EncryptWithKey(churchCode, m.email.trimmed()))
        .add(QStringLiteral("appointday"), m.appointday)
        .add(QStringLiteral("youa_day"), m.youa_day)
        .add(QStringLiteral("youa_man"), m.youa_man)
        .add(QStringLiteral("part_code"), chosenListText(m.part_code))
        .add(QStringLiteral("support_part"), chosenListText(m.support_part))
        .add(QStringLiteral("school"), m.school)
        .add(QStringLiteral("lastschool"), m.lastschool)
        .add(QStringLiteral("major"), m.major)
        .add(QStringLiteral("faceimagePath"), m.faceimagePath)
        .add(QStringLiteral("prechurch"), m.prechurch)
        .add(QStringLiteral("job"), chosenListText(m.job))
        .add(QStringLiteral("office_name"), m.office_name);
    // Without the flag the field is left out altogether, which differs from sending an empty car
    // number.
    if (m.sendCarNumber)
        query.add(QStringLiteral("carnum"), m.carnum);
    query.add(QStringLiteral("relation"), chosenListText(m.relation)).add(QStringLiteral("churchcode"), churchCode);
    return query;
}

int memberNumberMode()
{
    QString setting;
    try {
        setting = ReadIniValue(QStringLiteral("Person"), QStringLiteral("ApplyPerNumber"), QString());
    } catch (const std::exception &) {
        setting.clear();
    }
    // Only the exact text "FALSE" selects mode 0. A missing entry, "false" or a settings file that
    // cannot be read all give mode 1.
    return setting == QLatin1String("FALSE") ? 0 : 1;
}

int nextMemberNumber(int mode)
{
    if (!MainForm)
        return 0;
    const int number = MainForm->GetNextPerNum(mode);
    // The first-free rule finds nothing in a church without members: its first member is number 1.
    if (number <= 0 && mode == 0)
        return MainForm->GetNextPerNum(1);
    return number;
}

namespace
{

// Guards runningFetches only. newestFetch has no lock, so fetches must be started and dropped on
// the thread the receivers live in, where the delivery reads it too.
QMutex fetchesLock;
QMultiHash<QObject *, QPointer<QThread>> runningFetches;
// The newest fetch of each receiver: an older fetch's number arrives too late to be shown.
QHash<QObject *, int> newestFetch;

} // namespace

void fetchMemberNumberInBackground(QObject *receiver, std::function<void(int number)> done)
{
    const int mode = memberNumberMode();
    // Shared by the worker and the delivery, so the value outlives this function. It stays 0 until
    // the lookup stores a number.
    auto result = std::make_shared<std::atomic<int>>(0);
    QThread *thread = QThread::create([mode, result] { result->store(nextMemberNumber(mode)); });
    // If fetch 2 starts while fetch 1 is running, the counter stands at 2, and the number from
    // fetch 1 is discarded when it arrives.
    const int fetch = ++newestFetch[receiver];
    // Delivered on the receiver's thread, and not at all once the receiver is gone or a newer fetch
    // or a registration has begun since.
    QObject::connect(thread, &QThread::finished, receiver, [receiver, fetch, result, done] {
        if (newestFetch.value(receiver) == fetch)
            done(result->load());
    });
    // The thread object deletes itself after finishing, which is why runningFetches holds
    // QPointers: their entries turn null instead of dangling.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    {
        QMutexLocker lock(&fetchesLock);
        runningFetches.insert(receiver, thread);
    }
    thread->start();
}

void dropMemberNumberFetches(QObject *receiver)
{
    // Raising the counter outdates the running fetches without stopping their threads; only their
    // numbers are dropped.
    ++newestFetch[receiver];
}

void waitForMemberNumberFetches(QObject *receiver)
{
    // The list is taken under the lock but waited on outside it, so a slow lookup does not hold up
    // other users of the lock. Waiting cancels nothing: a finished fetch can still deliver its
    // number afterwards unless the receiver is gone or dropMemberNumberFetches was called.
    QList<QPointer<QThread>> threads;
    {
        QMutexLocker lock(&fetchesLock);
        threads = runningFetches.values(receiver);
        runningFetches.remove(receiver);
    }
    for (const QPointer<QThread> &thread : threads) {
        if (thread)
            thread->wait();
    }
}

bool isTakenNumberAnswer(const QString &answer)
{
    // The whole trimmed answer must match, so any other error ends the retries in
    // insertWithFreeNumber.
    return answer.trimmed() == QLatin1String("ERROR DUP");
}

RegisteredNumber insertWithFreeNumber(int number, const std::function<int()> &nextNumber,
                                      const std::function<QString(int number)> &send)
{
    constexpr int kAttempts = 5;
    RegisteredNumber outcome;
    outcome.number = number;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        outcome.answer = send(outcome.number);
        if (!isTakenNumberAnswer(outcome.answer))
            return outcome;
        const int next = nextNumber();
        // A proposal is used only if it is positive and differs from the number just refused;
        // otherwise counting up by one guarantees a new try. After 12 is refused, a proposal of 20
        // gives 20, while 12 or 0 gives 13.
        outcome.number = next > 0 && next != outcome.number ? next : outcome.number + 1;
        outcome.changed = true;
    }
    // Reached when all five sends were refused. The number here has not been sent: starting at 12
    // without usable proposals, 12 to 16 are tried and 17 is returned. Callers must check the
    // answer before treating the number as registered.
    return outcome;
}

QString numberChangedMessage(int shown, int registered)
{
    return QStringLiteral("교인번호 %1번은 다른 사용자가 먼저 등록하여 교인번호 %2번으로 등록되었습니다.")
        .arg(shown)
        .arg(registered);
}

} // namespace orvela::membership
