// The member view's prints and the screens it opens for the member shown: the member card, the
// ZIP lookup and the family grouping.
#include "TFormPersonalView.h"

#include "DataModule.h"
#include "Dialogs.h"
#include "HistoryForms.h"
#include "Rights.h"
#include "ScreenRegistry.h"
#include "TFrmGroupFamily.h"
#include "TFrmSearchPostus.h"
#include "TMainForm.h"
#include "TPrint_PersonalData.h"
#include "TSIMBANGFORM.h"

#include <QImage>
#include <QLineEdit>
#include <QPrintPreviewDialog>

namespace orvela::membership
{

// Fills the member card from the code list, the service records and the loaded history, then shows
// it as a preview. A failed read of the service records does not stop the print.
void TFormPersonalView::printCard()
{
    if (MainForm && !MainForm->IsRightRole(QStringLiteral("교적-조회"), m_loadedKyogu, m_loadedGuyuk)) {
        dialogs().warning(kRefusalNoRight);
        return;
    }
    // The card is made at the first print and kept for later ones, and changePhoto hands it new
    // pictures. Since it is reused, what belongs to the member has to be set again at each print.
    if (!m_card)
        m_card = std::make_unique<TPrint_PersonalData>();
    if (MainForm) {
        m_card->FormShow([](int item) { return MainForm->GetItemCode(item); });
        m_card->setChurchLine(MainForm->glbChurchGory + QLatin1Char(' ') + MainForm->glbChurchName);
    }
    QStringList services;
    try {
        ClientDataset support;
        support.setFields({textField(QStringLiteral("StartDay"), 25), textField(QStringLiteral("support_part"), 25)});
        const int count = DM->db_GetSupportbyID(memberNumberEdit->text().trimmed(), support);
        for (int row = 0; row < count; ++row) {
            support.moveTo(row);
            services << support.text(QStringLiteral("support_part"));
        }
    } catch (const std::exception &) {
    }
    // Set even when the list is empty, so the departments of a member printed before do not stay.
    // Two parts "A" and "B" are printed as "A;B".
    m_card->setServiceDepartments(services.join(QLatin1Char(';')));
    // Anniversaries come from the history once it was loaded; the newest one is printed.
    for (int row = 0; row < cdPersonRecord.recordCount(); ++row) {
        cdPersonRecord.moveTo(row);
        if (cdPersonRecord.text(QStringLiteral("recsection")) == QLatin1String("3")) {
            m_card->setAnniversary(cdPersonRecord.text(QStringLiteral("termrecord")),
                                   cdPersonRecord.text(QStringLiteral("term")));
            // Stopping at the first match is what picks the newest, so the loop relies on
            // cdPersonRecord holding the newest rows first.
            break;
        }
    }
    orvela::Report &card = m_card->report(DM->cdFamily);
    // reportPreview, when set, receives the report in place of the preview dialog.
    if (MainForm && MainForm->reportPreview)
        MainForm->reportPreview(card);
    else
        card.previewDialog(this)->exec();
}

void TFormPersonalView::openZipLookup()
{
    TFrmSearchPostus::lookUp(this, zipCodeEdit, addressEdit);
}

// Opens the grouping window on the home phone number shown. Without a number nothing opens, and
// the number is selected last, once FormShow has run.
void TFormPersonalView::openFamilyGrouping()
{
    const QString phone = homePhoneEdit->text().trimmed();
    if (phone.isEmpty())
        return;
    auto &form = keptForm<TFrmGroupFamily>(this, [this] { return new TFrmGroupFamily(this); });
    form.FormShow();
    form.show();
    form.raise();
    form.activateWindow();
    form.selectPhone(phone);
}

void TFormPersonalView::openVisitCard()
{
    // A missing main window counts as a missing right here, since there is then nobody to ask.
    if (!MainForm || !MainForm->IsRightRole(QStringLiteral("심방-조회"), m_loadedKyogu, m_loadedGuyuk)) {
        dialogs().warning(kRefusalNoRight);
        return;
    }
    if (nameEdit->text().trimmed().isEmpty()) {
        dialogs().warning(QStringLiteral("교인 검색을 하시기 바랍니다."));
        return;
    }
    TSIMBANGFORM::showForMember(this, memberNumberEdit->text(), nameEdit->text(), m_loadedKyogu, m_loadedGuyuk,
                                storedFamilyCodeEdit->text());
    // Opening the card again would otherwise add a second connection, and one written visit would
    // reload the history twice.
    if (SIMBANGFORM)
        connect(SIMBANGFORM.data(), &TSIMBANGFORM::visitsWritten, this, &TFormPersonalView::visitsWrittenFor,
                Qt::UniqueConnection);
}

// Opens one of the four history forms for the member shown. Form has to derive from
// THistoryRecordForm, whose signal reports the writes back to historyWrittenFor.
template <class Form> void TFormPersonalView::openHistoryForm()
{
    Form &form = showHistoryForm<Form>(this);
    // Connected before the member is shown, and only once however often the form is opened from
    // this view.
    connect(&form, &THistoryRecordForm::entriesWritten, this, &TFormPersonalView::historyWrittenFor,
            Qt::UniqueConnection);
    form.showMember(memberNumberEdit->text().trimmed());
}

// The view may show another member by the time an entry is written, so the history is reloaded
// only when the numbers match.
void TFormPersonalView::historyWrittenFor(const QString &perNum)
{
    if (IsPersonSearched() && perNum.trimmed() == memberNumberEdit->text().trimmed())
        loadHistory();
}

void TFormPersonalView::visitsWrittenFor(const QString &familyCode)
{
    // The card keys visits by the family code without the "+" a stored code may carry.
    const auto bare = [](QString code) { return code.remove(QLatin1Char('+')).trimmed(); };
    // "+A12" and "A12 " both become "A12" and match. The empty code is ruled out first, or a visit
    // without a family code would match a member without one.
    if (IsPersonSearched() && !bare(familyCode).isEmpty() && bare(familyCode) == bare(storedFamilyCodeEdit->text()))
        loadHistory();
}

// The template's body is in this source file, so other files can link only against the forms
// instantiated here. A new history form needs its own line.
template void TFormPersonalView::openHistoryForm<TFrmInsertJikbun>();
template void TFormPersonalView::openHistoryForm<TFrmInsertPart>();
template void TFormPersonalView::openHistoryForm<TFrmInsertSupport>();
template void TFormPersonalView::openHistoryForm<TFrmInsertTraining>();

} // namespace orvela::membership
