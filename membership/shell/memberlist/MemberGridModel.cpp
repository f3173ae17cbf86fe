/*
 * Presents a dataset to Qt views as a table, with photos in column 0 and field i of the list in
 * column i + 1. Texts are read from the dataset on demand, while photos are kept here by row
 * number and dropped whenever rows are replaced, inserted or removed. The model reports its own
 * row count, which changes only between the begin and end calls Qt requires, so the views never
 * meet a count they were not told of. Dataset signals drive these updates once setDataset has
 * connected them.
 */
#include "MemberGridModel.h"

#include "ClientDataset.h"
#include "LoginState.h"
#include "RowReader.h"

#include <QImage>
#include <QPixmap>

namespace orvela::membership
{

namespace
{
// The list's three rows of basic information, read left to right, top to bottom.
const std::pair<const char *, const char *> kColumns[] = {
    {"Per_num", "교인번호"},    {"name", "성명"},    {"home_tel", "집전화번호"}, {"hand_phone", "핸드폰 번호"},
    {"singub", "신급"},         {"kyogu", "교구"},   {"RegistDay", "등록일자"},  {"Birthday", "생년월일"},
    {"office_tel", "직장번호"}, {"email", "E-mail"}, {"jikbun", "직분"},         {"guyuk", "구역"},
    {"post_num", "우편번호"},   {"address", "주소"},
};
constexpr int kPhotoHeight = 72;
} // namespace

// Both lists are filled in the same order, so one position serves a field and its caption.
MemberGridModel::MemberGridModel(QObject *parent) : QAbstractTableModel(parent)
{
    for (const auto &[field, caption] : kColumns) {
        m_fields << QString::fromLatin1(field);
        m_captions << QString::fromUtf8(caption);
    }
}

void MemberGridModel::setDataset(ClientDataset *dataset)
{
    // Setting the same dataset again keeps the photos and the views' selection, which a reset
    // would lose.
    if (dataset == m_dataset)
        return;
    beginResetModel();
    // Signals from the old dataset would otherwise go on changing the row count of the new one.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    m_photos.clear();
    m_rowCount = dataset ? dataset->recordCount() : 0;
    m_structureVersion = dataset ? dataset->structureVersion() : 0;
    connectDataset();
    endResetModel();
}

// Going from 10 records to 7 removes rows 7 to 9 and reports rows 0 to 6 as changed; going from 7
// to 10 inserts rows 7 to 9 and reports the same rows 0 to 6. A new structure version forces a
// full reset instead.
void MemberGridModel::followReplacedRecords()
{
    m_photos.clear();
    const int rows = m_dataset ? m_dataset->recordCount() : 0;
    const quint64 structure = m_dataset ? m_dataset->structureVersion() : 0;
    if (structure != m_structureVersion) {
        beginResetModel();
        m_rowCount = rows;
        m_structureVersion = structure;
        endResetModel();
        return;
    }
    const int before = m_rowCount;
    if (rows < before) {
        beginRemoveRows({}, rows, before - 1);
        m_rowCount = rows;
        endRemoveRows();
    } else if (rows > before) {
        beginInsertRows({}, before, rows - 1);
        m_rowCount = rows;
        endInsertRows();
    }
    // The rows that stayed may now hold other members. With no such row there is no valid index to
    // report.
    if (std::min(rows, before) > 0)
        emit dataChanged(index(0, 0), index(std::min(rows, before) - 1, columnCount() - 1));
}

void MemberGridModel::connectDataset()
{
    if (!m_dataset)
        return;
    // Until resetFinished the views go on seeing the rows they were told of (m_rowCount).
    connect(m_dataset, &ClientDataset::resetFinished, this, &MemberGridModel::followReplacedRecords);
    connect(m_dataset, &ClientDataset::recordAboutToBeInserted, this,
            [this](int row) { beginInsertRows({}, row, row); });
    // Completes the insertion begun by recordAboutToBeInserted, so the two signals must come in
    // pairs. Photos are dropped because an insertion shifts the row numbers they are stored under.
    connect(m_dataset, &ClientDataset::recordInserted, this, [this](int) {
        m_photos.clear();
        ++m_rowCount;
        endInsertRows();
    });
    connect(m_dataset, &ClientDataset::recordAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows({}, row, row); });
    connect(m_dataset, &ClientDataset::recordRemoved, this, [this](int) {
        m_photos.clear();
        --m_rowCount;
        endRemoveRows();
    });
    connect(m_dataset, &ClientDataset::recordChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
    // The QPointer is already null when destroyed is emitted, so this only has to clear the count
    // and photos and make the views let go of their rows.
    connect(m_dataset, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_photos.clear();
        m_rowCount = 0;
        endResetModel();
    });
}

// Ignores case, and adds 1 for the photo column.
int MemberGridModel::columnOfField(const QString &fieldName) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(fieldName, Qt::CaseInsensitive) == 0)
            return i + 1;
    return -1;
}

QString MemberGridModel::fieldAt(int column) const
{
    return column >= 1 && column <= m_fields.size() ? m_fields[column - 1] : QString();
}

QString MemberGridModel::textAt(int row, const QString &fieldName) const
{
    // The row must lie within both counts, since the dataset can already have changed while the
    // views still work with the old m_rowCount.
    if (!m_dataset || row < 0 || row >= m_dataset->recordCount() || row >= m_rowCount)
        return {};
    const int position = m_dataset->findField(fieldName);
    if (position < 0)
        return {};
    const QString text = m_dataset->valueAt(row, position).toString();
    // The member reads hand over the address as it is stored; the list shows it as typed.
    if (fieldName.compare(QLatin1String("address"), Qt::CaseInsensitive) == 0)
        return common::storedAddressText(text, glbChurchCode);
    return text;
}

// The bytes are stored undecoded and the row is not checked, so it must be one the views already
// know.
void MemberGridModel::setPhoto(int row, const QByteArray &bytes)
{
    m_photos.insert(row, bytes);
    emit dataChanged(index(row, PhotoColumn), index(row, PhotoColumn));
}

void MemberGridModel::setCaption(const QString &fieldName, const QString &caption)
{
    const int column = columnOfField(fieldName);
    if (column < 0)
        return;
    m_captions[column - 1] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

// A table has no child rows, so a valid parent gives 0.
int MemberGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_dataset ? 0 : m_rowCount;
}

int MemberGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size()) + 1;
}

QVariant MemberGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.column() == PhotoColumn) {
        if (role == Qt::DecorationRole && m_photos.contains(index.row())) {
            // Decoded and scaled on each request. Bytes that are not a readable picture give an
            // empty value, just like a row without a photo.
            QImage picture = QImage::fromData(m_photos.value(index.row()));
            if (picture.isNull())
                return {};
            return QPixmap::fromImage(picture.scaledToHeight(kPhotoHeight, Qt::SmoothTransformation));
        }
        if (role == Qt::SizeHintRole)
            return QSize(140, kPhotoHeight + 4);
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return textAt(index.row(), fieldAt(index.column()));
    return {};
}

QVariant MemberGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == PhotoColumn)
        return QStringLiteral("사진");
    return section >= 1 && section <= m_captions.size() ? QVariant(m_captions[section - 1]) : QVariant();
}

} // namespace orvela::membership
