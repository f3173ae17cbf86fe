#pragma once

#include "DataModule.h"

#include <QComboBox>
#include <QLineEdit>

// The boxes the member entry, the family entry and the member view have alike, read into their
// requests (NewMember, MemberUpdate) the same way. Each form reads the rest itself: the name,
// the dates, the household and the district, which differ between them.
namespace orvela::membership
{

template <typename Form, typename Request> void readCommonMemberBoxes(const Form &form, Request &m)
{
    m.name2 = form.englishNameEdit->text();
    m.sex = form.sexCombo->currentText();
    m.lunar_sun = form.lunarSolarCombo->currentText();
    m.wedding = form.marriageCombo->currentText();
    m.office_tel = form.officePhoneEdit->text();
    m.home_tel = form.homePhoneEdit->text();
    m.post_num = form.zipCodeEdit->text();
    m.hand_phone = form.cellPhoneEdit->text();
    m.singub = form.faithGradeCombo->currentText();
    m.jikbun = form.officeCombo->currentText();
    m.address = DM->db_getURLencoding(form.addressEdit->text().trimmed());
    m.leader = form.leaderEdit->text();
    m.leader_tel = form.leaderPhoneEdit->text();
    m.email = form.emailEdit->text();
    m.part_code = form.departmentCombo->currentText();
    m.job = form.jobCombo->currentText();
}

// The faith, schooling and work boxes only the member entry and the member view have.
template <typename Form, typename Request> void readMemberDetailBoxes(const Form &form, Request &m)
{
    m.appointday = form.appointDateEdit->text();
    m.youa_day = form.baptismDateEdit->text();
    m.youa_man = form.baptizingPastorEdit->text();
    m.support_part = form.serviceDepartmentCombo->currentText();
    m.school = form.schoolEdit->text();
    m.lastschool = form.lastSchoolEdit->text();
    m.major = form.majorEdit->text();
    m.prechurch = form.previousChurchEdit->text();
    m.office_name = form.workplaceEdit->text();
    m.carnum = form.carNumberEdit->text();
}

} // namespace orvela::membership
