/*
 * Builds the modal picker: a grid on the given model above a PickerPanel. The panel's callbacks go
 * to the virtual statement, select and add, its buttons are copied into public members, and its
 * keys are bound on the form itself. Each show that the program triggers runs FormShow, which
 * empties the search edits without searching and then clicks cha, so each opening searches once
 * with empty edits.
 */
#include "SearchPicker.h"
#include "Fonts.h"
#include "data/Dataset.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

SearchPicker::SearchPicker(QWidget *parent, const QString &name, const QString &caption,
                           DatasetModel *source, const PickerPanel::Search &first,
                           const PickerPanel::Search &second, const QString &emptyText)
    : Form(parent, name)
{
    setWindowTitle(caption);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Fonts::cream());
    setPalette(pal);
    setAutoFillBackground(true);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    m_body = new QHBoxLayout;
    grid = new DbGrid(this);
    grid->setDataSource(source);
    // The grid takes the row's stretch; body() lets a subclass insert a widget, such as a category
    // tree, in front of it.
    m_body->addWidget(grid, 1);
    v->addLayout(m_body, 1);
    panel = new PickerPanel(this, grid, first, second, emptyText);
    v->addWidget(panel);
    cha = panel->cha;
    xuan = panel->xuan;
    xin = panel->xin;
    guan = panel->guan;
    panel->statement = [this] { return statement(); };
    panel->select = [this] { select(); };
    panel->add = [this] { add(); };
    panel->bindKeys(*this);
    // guan rejects the dialog, which ends the modal run.
    connect(guan, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 520);
}

Dataset *SearchPicker::dataset() const { return grid->dataset(); }

void SearchPicker::FormShow()
{
    panel->clearSearch();
    cha->click();
    panel->search1->setFocus();
}

void SearchPicker::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    // A spontaneous show, such as the window being restored, keeps the search and its rows as they
    // were.
    if (!e->spontaneous())
        guarded([this] { FormShow(); });
}
