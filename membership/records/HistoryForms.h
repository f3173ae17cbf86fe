#pragma once

#include "ScreenRegistry.h"
#include "THistoryRecordForm.h"

// The five history forms, each the history form of its section.
namespace orvela::membership
{

class TFrmInsertJikbun : public THistoryRecordForm
{
    Q_OBJECT
public:
    explicit TFrmInsertJikbun(QWidget *owner) : THistoryRecordForm(HistorySection::Office, owner) {}
};

class TFrmInsertPart : public THistoryRecordForm
{
    Q_OBJECT
public:
    explicit TFrmInsertPart(QWidget *owner) : THistoryRecordForm(HistorySection::Department, owner) {}
};

class TFrmInsertSupport : public THistoryRecordForm
{
    Q_OBJECT
public:
    explicit TFrmInsertSupport(QWidget *owner) : THistoryRecordForm(HistorySection::ServiceDepartment, owner) {}
};

class TFrmInsertDay : public THistoryRecordForm
{
    Q_OBJECT
public:
    explicit TFrmInsertDay(QWidget *owner) : THistoryRecordForm(HistorySection::Anniversary, owner) {}
};

class TFrmInsertTraining : public THistoryRecordForm
{
    Q_OBJECT
public:
    explicit TFrmInsertTraining(QWidget *owner) : THistoryRecordForm(HistorySection::Training, owner) {}
};

// The form of the run, made on first use with this opener as owner and brought to the front. One
// form of a kind serves every opener until it is closed.
template <class Form> Form &showHistoryForm(QWidget *opener)
{
    Form &form = keptForm<Form>(nullptr, [opener] { return new Form(opener); });
    form.show();
    form.raise();
    form.activateWindow();
    return form;
}

} // namespace orvela::membership
