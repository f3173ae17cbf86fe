#pragma once

#include "ClientDataset.h"
#include "MemberPrints.h"
#include "Report.h"

#include <QImage>
#include <QMap>
#include <memory>

namespace orvela::membership
{

// "개인정보출력": one A4 page per member with the member's details, photo and family. The member
// view fills it on every load (member, photo) and before each print (captions, church line,
// service departments); the family rows are the dataset the view shows.
class TPrint_PersonalData
{
public:
    TPrint_PersonalData();
    ~TPrint_PersonalData();

    // The card's own copy of the member record.
    ClientDataset cdPerson;

    // The church's captions of the customisable items on the card.
    void FormShow(const ChurchCaption &caption);
    void setChurchLine(const QString &text) { m_churchLine = text; }
    // The member's service departments, separated by ";".
    void setServiceDepartments(const QString &text) { m_serviceDepartments = text; }
    void setAnniversary(const QString &name, const QString &date);
    void setPhoto(const QImage &photo) { m_photo = photo; }
    // A new member: his record, the placeholder or his photo, no anniversary yet.
    void setMember(const ClientDataset &member, const QImage &photo);

    // The card of the member with these family rows; kept until the next call.
    orvela::Report &report(const ClientDataset &family);
    // The member field as the card prints it (the address decoded from its stored form).
    QString memberText(const QString &field) const;
    // The name the card prints as "세대주": the family member whose relation is "세대주"; empty
    // when the family names none.
    static QString householdHeadName(const ClientDataset &family);

private:
    orvela::ReportDefinition definition() const;

    QMap<int, QString> m_captions;
    QString m_churchLine;
    QString m_serviceDepartments;
    QString m_anniversaryName;
    QString m_anniversaryDate;
    QString m_householdHead;
    QImage m_photo;
    std::unique_ptr<DatasetRowSource> m_familyRows;
    std::unique_ptr<orvela::Report> m_report;
};

} // namespace orvela::membership
