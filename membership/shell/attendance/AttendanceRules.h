#pragma once

#include <QString>

namespace orvela::membership
{

// What the service's answer to one attendance insert says: "OK <row number>" for a new row,
// "OK 0" when the member was already recorded for that service and day, anything else a refusal
// or a failure.
enum class AttendanceInsertOutcome { Registered, AlreadyRegistered, Failed };
AttendanceInsertOutcome attendanceInsertOutcome(const QString &answer);

// The attendance texts the screens show.
inline const QString kAttendanceChooseService = QStringLiteral("예배를 선택하시기 바랍니다.");
inline const QString kAttendanceUncheckRegistered = QStringLiteral("이미 출석에 등록된 성도의 체크를 해제합니다.");
inline const QString kAttendanceSaveQuestion =
    QStringLiteral("선택한 리스트의 출석 정보를 저장합니다.\r\n\r\n진행하시겠습니까?");
inline const QString kAttendanceDeleted = QStringLiteral("일괄 출석 삭제가 완료되었습니다.");
inline const QString kAttendanceDeletedTitle = QStringLiteral("삭제 완료");
inline QString attendanceRegisteredMessage(int count)
{
    return QStringLiteral("일괄 출석 등록[") + QString::number(count) + QStringLiteral("명]이 완료되었습니다.");
}
// The members a batch left out, by name: recorded meanwhile (unchecked), or refused (still checked).
inline QString attendanceAlreadyRegisteredMessage(const QString &names)
{
    return QStringLiteral("이미 출석에 등록되어 있어 제외된 성도: ") + names;
}
inline QString attendanceFailedMessage(const QString &names)
{
    return QStringLiteral("출석 등록에 실패한 성도: ") + names;
}

} // namespace orvela::membership
