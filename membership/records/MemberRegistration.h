#pragma once

#include "ServiceQuery.h"

#include <QString>
#include <functional>

class QObject;

// What the member entry and the family-add form share when they register a new member: the insert
// request, the member-number rule, the background number fetch and the retry on a taken number.
namespace orvela::membership
{

// The values of one new member as the entry forms hold them (list prompts included; they are
// dropped when the request is built).
struct NewMember {
    QString per_num, name, name2, family_code, sex, birthday, registDay, lunar_sun, wedding, office_tel, home_tel,
        post_num, hand_phone, singub, jikbun, address, church, leader, leader_tel, kyogu, guyuk, state, email,
        appointday, youa_day, youa_man, part_code, support_part, school, lastschool, major, faceimagePath, prechurch,
        job, office_name, carnum, relation;
    // Only the member entry sends the car number.
    bool sendCarNumber = false;
};

// The query of PersonInfoInsert.php, keys in the service's order. The address must already be in
// URL form; name, mobile and e-mail go through the text cipher; a list's prompt goes as empty text.
common::ServiceQuery personInfoInsertQuery(const NewMember &m, const QString &churchCode);

// The member-number rule of the church's setting ApplyPerNumber: 0 (first free number) when it
// reads "FALSE", else 1 (highest number plus one).
int memberNumberMode();
// The next member number by that mode; 0 when it cannot be read. Safe on a worker thread.
int nextMemberNumber(int mode);
// Fetches the next number on a worker thread and hands it to `done` on the receiver's thread; a
// number that arrives after the receiver is gone is dropped. The receiver must call
// waitForMemberNumberFetches before it goes away while a fetch may still run.
void fetchMemberNumberInBackground(QObject *receiver, std::function<void(int number)> done);
void waitForMemberNumberFetches(QObject *receiver);
// A registration is under way: numbers of fetches already running are not shown when they arrive
// (they would overwrite the number the registration settles on).
void dropMemberNumberFetches(QObject *receiver);

// True for the service's answer to a member number another user took a moment earlier.
bool isTakenNumberAnswer(const QString &answer);

// The outcome of an insert that may have had to take another number.
struct RegisteredNumber {
    int number = 0; // the number the member was stored under (or last tried)
    QString answer; // the service's answer to the last request
    bool changed = false;
};
// Sends the insert with `number`; while the service answers that the number is taken, takes the
// next number (nextNumber, or one more when that gives nothing new) and sends it again, a few times.
RegisteredNumber insertWithFreeNumber(int number, const std::function<int()> &nextNumber,
                                      const std::function<QString(int number)> &send);
// What the user is told when the member got another number than the one shown.
QString numberChangedMessage(int shown, int registered);

} // namespace orvela::membership
