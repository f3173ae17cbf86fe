/*
 * Modal ZIP code search that writes its pick straight into two line edits of the form that opened
 * it. lookUp() builds the dialog, presets the ZIP edit and blocks in exec(); search() fills
 * cdZipcode from the data module and copies its rows into the grid; choose() writes the current
 * row back and closes. What Enter does depends on the focus: in a search edit eventFilter() turns
 * it into a search, and after a search the default button turns it into a choice.
 */
#include "TFrmSearchPostus.h"

#include "DataModule.h"
#include "RecordWindowPlacement.h"
#include "TMainForm.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::membership
{

namespace
{
constexpr int kMapPage = 3;
// A result's city and state, kept with its place text for the address it goes into.
constexpr int kCityStateRole = Qt::UserRole;
} // namespace

TFrmSearchPostus::TFrmSearchPostus(QWidget *owner) : QDialog(owner)
{
    placeOverOwnerOnOpen(*this);
    setObjectName(QStringLiteral("FrmSearchPostus"));
    setWindowTitle(QStringLiteral("우편번호검색"));
    cdZipcode.setFields({textField(QStringLiteral("zipcode"), 25), textField(QStringLiteral("City"), 25),
                         textField(QStringLiteral("County"), 50), textField(QStringLiteral("State"), 25),
                         textField(QStringLiteral("Long"), 25), textField(QStringLiteral("Lat"), 25)});
    buildLayout();
}

void TFrmSearchPostus::buildLayout()
{
    resize(640, 480);
    bannerLabel = new QLabel(this);
    auto *fields = new QGridLayout;
    // Each row carries the address of the member pointer, so the loop both creates the edit and
    // stores it in zipEdit, cityEdit or countyEdit, which eventFilter() later compares with.
    const std::tuple<const char *, const char *, QLineEdit **, Kind> searches[] = {
        {"ZIPCode", "ZipEdit", &zipEdit, Kind::Code},
        {"City", "CityEdit", &cityEdit, Kind::City},
        {"County", "CountyEdit", &countyEdit, Kind::County}};
    int row = 0;
    for (const auto &[caption, name, edit, kind] : searches) {
        *edit = new QLineEdit(this);
        (*edit)->setObjectName(QLatin1String(name));
        (*edit)->installEventFilter(this);
        auto *button = new QPushButton(QStringLiteral("검색"), this);
        button->setObjectName(QLatin1String(name) + QStringLiteral("Search"));
        button->setToolTip(QStringLiteral("검색실행"));
        // A QDialog makes its push buttons auto-default; left so, Enter could press a search
        // button instead of the one picked by setDefault().
        button->setAutoDefault(false);
        // kind is copied into the lambda because the loop's binding is gone by the time the button
        // is clicked.
        connect(button, &QPushButton::clicked, this, [this, k = kind] { search(k); });
        fields->addWidget(new QLabel(QLatin1String(caption), this), row, 0);
        fields->addWidget(*edit, row, 1);
        fields->addWidget(button, row, 2);
        ++row;
    }

    resultGrid = new QTableWidget(0, 5, this);
    resultGrid->setObjectName(QStringLiteral("ResultGrid"));
    resultGrid->setHorizontalHeaderLabels({QStringLiteral("우편번호"), QStringLiteral("도   로   명   주   소"),
                                           QStringLiteral("X좌표"), QStringLiteral("Y좌표"), QString()});
    resultGrid->setColumnHidden(4, true);
    resultGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resultGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    resultGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    resultGrid->verticalHeader()->hide();
    resultGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // One click only turns the main window's page and the dialog stays open; a double click goes
    // on to choose().
    connect(resultGrid, &QTableWidget::cellClicked, this, [] {
        if (MainForm && MainForm->pageTabs && MainForm->pageTabs->count() > kMapPage)
            MainForm->pageTabs->setCurrentIndex(kMapPage);
    });
    connect(resultGrid, &QTableWidget::cellDoubleClicked, this, &TFrmSearchPostus::choose);

    chooseButton = new QPushButton(QStringLiteral("선택"), this);
    chooseButton->setObjectName(QStringLiteral("ChooseButton"));
    connect(chooseButton, &QPushButton::clicked, this, &TFrmSearchPostus::choose);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("검색 결과를 클릭하시면 위치를 확인할 수 있습니다."), this));
    bottom->addStretch();
    bottom->addWidget(chooseButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bannerLabel);
    layout->addLayout(fields);
    layout->addWidget(resultGrid);
    layout->addLayout(bottom);
}

void TFrmSearchPostus::lookUp(QWidget *owner, QLineEdit *openerZip, QLineEdit *openerAddress)
{
    auto *dialog = new TFrmSearchPostus(owner);
    // Freed when closed; only this heap-made dialog, so one made on the stack survives its exec().
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Either pointer may be null: choose() skips the field that is missing, and a null ZIP edit
    // starts the dialog with an empty text.
    dialog->m_openerZip = openerZip;
    dialog->m_openerAddress = openerAddress;
    dialog->FormShow(openerZip ? openerZip->text() : QString());
    dialog->raise();
    dialog->exec();
}

QString TFrmSearchPostus::placeText(const QString &city, const QString &state)
{
    return city + QStringLiteral(", ") + state;
}

QString TFrmSearchPostus::addressWithPlace(const QString &address, const QString &city, const QString &state)
{
    QStringList parts;
    // Splitting on commas and dropping blank parts makes stray commas and spaces vanish: "12 Elm
    // St, , Glendale," becomes "12 Elm St" and "Glendale".
    for (const QString &part : address.split(QLatin1Char(',')))
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    // Two letters, then optionally blanks and a five- or nine-digit ZIP: "CA", "CA 91203" and "CA
    // 91203-1234" match, "CA91203" does not.
    static const QRegularExpression stateAtEnd(QStringLiteral("^[A-Za-z]{2}( +\\d{5}(-\\d{4})?)?$"));
    // With Austin, TX chosen, "12 Elm St, Glendale, CA 91203" loses its last two parts and ends as
    // "12 Elm St, Austin, TX". "12 Elm St, austin" loses only the city, which equals the chosen
    // one without regard to case. Any other ending is kept and the place follows it.
    if (parts.size() >= 2 && stateAtEnd.match(parts.last()).hasMatch())
        parts.resize(parts.size() - 2);
    else if (!parts.isEmpty() && parts.last().compare(city.trimmed(), Qt::CaseInsensitive) == 0)
        parts.removeLast();
    parts << placeText(city, state);
    return parts.join(QStringLiteral(", "));
}

void TFrmSearchPostus::FormShow(const QString &startZip)
{
    chooseButton->setDefault(false);
    // One row without items: item() gives null there, which choose() treats as nothing found.
    resultGrid->setRowCount(1);
    bannerLabel->setText(QStringLiteral("ZIPcode 또는 도시명, 카운티명을 검색하세요."));
    zipEdit->setText(startZip);
    zipEdit->setFocus();
}

void TFrmSearchPostus::search(Kind kind)
{
    int found = 0;
    try {
        switch (kind) {
        case Kind::Code:
            found = DM->db_getZipcodebyCode(zipEdit->text(), cdZipcode);
            break;
        case Kind::City:
            found = DM->db_getZipcodebyCity(cityEdit->text(), cdZipcode);
            break;
        case Kind::County:
            found = DM->db_getZipcodebyCounty(countyEdit->text(), cdZipcode);
            break;
        }
    } catch (const std::exception &) {
        return; // the grid keeps what it showed
    }
    resultGrid->setRowCount(0);
    for (int row = 0; row < found; ++row) {
        cdZipcode.moveTo(row);
        resultGrid->insertRow(row);
        resultGrid->setItem(row, 0, new QTableWidgetItem(cdZipcode.text(QStringLiteral("zipcode"))));
        const QString city = cdZipcode.text(QStringLiteral("City"));
        const QString state = cdZipcode.text(QStringLiteral("State"));
        auto *place = new QTableWidgetItem(placeText(city, state));
        place->setData(kCityStateRole, QStringList{city, state});
        resultGrid->setItem(row, 1, place);
    }
    // With no hits the grid has no rows and no current one, so choose() closes without writing.
    if (found > 0)
        resultGrid->setCurrentCell(0, 0);
    // The next Enter chooses.
    resultGrid->setFocus();
    chooseButton->setDefault(true);
}

void TFrmSearchPostus::choose()
{
    const int row = resultGrid->currentRow();
    const QTableWidgetItem *zip = row < 0 ? nullptr : resultGrid->item(row, 0);
    // The empty row of a dialog that found nothing would wipe what the opener holds.
    if (zip && !zip->text().isEmpty()) {
        if (m_openerZip)
            m_openerZip->setText(zip->text());
        if (m_openerAddress) {
            // search() fills columns 0 and 1 of a row together, so a ZIP in this row means the
            // place item exists too.
            const QStringList cityState = resultGrid->item(row, 1)->data(kCityStateRole).toStringList();
            if (cityState.size() == 2)
                m_openerAddress->setText(addressWithPlace(m_openerAddress->text(), cityState[0], cityState[1]));
            m_openerAddress->setFocus();
        }
    }
    accept();
}

bool TFrmSearchPostus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        chooseButton->setDefault(false); // Enter in a search edit searches
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Only the three search edits have this filter, so whatever is neither zipEdit nor
            // cityEdit is countyEdit. Returning true keeps Enter from reaching the dialog, where
            // it could press a button.
            search(watched == zipEdit ? Kind::Code : watched == cityEdit ? Kind::City : Kind::County);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orvela::membership
