#include "TPrintPerson.h"

#include "DataModule.h"
#include "LoginState.h"
#include "Rights.h"
#include "RowReader.h"
#include "TextCipher.h"

namespace orvela::membership
{

TPrintPerson::TPrintPerson(const QString &churchTitle)
    : m_rows(m_members), m_report(memberListDefinition(churchTitle), m_rows)
{
}

bool TPrintPerson::loadMembers(const TUserInfo &reader)
{
    // Set before the read, so that not even the texts of other members are made readable.
    m_members.setFilter(readableMembers(reader));
    try {
        DM->db_mysql_getPersonInfoAll(1, m_members);
    } catch (const std::exception &) {
        return false;
    }
    showReadableTexts();
    return true;
}

// The direct read hands over the stored texts: the address in its URL form, the others through the
// cipher. The list prints what people read.
void TPrintPerson::showReadableTexts()
{
    const int address = m_members.findField(QStringLiteral("address"));
    QList<int> ciphered;
    for (const char *name : {"name", "hand_phone", "email"})
        if (const int position = m_members.findField(QString::fromLatin1(name)); position >= 0)
            ciphered << position;
    for (int row = 0; row < m_members.recordCount(); ++row) {
        m_members.moveTo(row);
        try {
            m_members.edit();
            for (int position : ciphered)
                if (const QString text = m_members.text(position); !text.isEmpty())
                    m_members.setValue(position, DecryptWithKey(glbChurchCode, text));
            if (address >= 0 && !m_members.text(address).isEmpty())
                m_members.setValue(address, common::storedAddressText(m_members.text(address), glbChurchCode));
            m_members.post();
        } catch (const std::exception &) {
            m_members.cancel();
        }
    }
    m_members.first();
}

} // namespace orvela::membership
