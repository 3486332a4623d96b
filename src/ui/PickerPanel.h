#pragma once
#include "DbGrid.h"
#include "data/Query.h"
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

// The bottom panel every picker shares and its search-as-you-type: two captioned search
// edits, the hidden button cha "查询" that reopens the grid's dataset, and the buttons
// xuan "选择", xin "新增", guan "关闭". Every change of either search edit runs cha; xuan
// refuses with the picker's text when the dataset is empty and otherwise runs the
// picker's select action.
//
// Modal pickers get it through SearchPicker; a picker that is a child window (the sales
// goods picker) builds one under its grid and binds its keys with bindKeys(keyMap).
class PickerPanel : public QWidget {
    Q_OBJECT
public:
    struct Search {
        QString caption;   // "按商品名称查询"
        QString name;      // the edit's object name ("Edit2")
    };
    PickerPanel(QWidget *host, DbGrid *grid, const Search &first, const Search &second, const QString &emptyText);

    QLineEdit *search1 = nullptr;
    QLineEdit *search2 = nullptr;
    QPushButton *cha = nullptr;
    QPushButton *xuan = nullptr;
    QPushButton *xin = nullptr;
    QPushButton *guan = nullptr;

    // cha's statement, composed from the search edits.
    std::function<Query()> statement;
    // xuan's action once the dataset has a row.
    std::function<void()> select;
    // xin's action.
    std::function<void()> add;

    // Empties both search edits without searching (the caller reopens once itself).
    void clearSearch();
    // Runs cha: the dataset reopened with the statement, the grid repainted once.
    void search();

    // Enter in the first edit moves on; Enter in the second edit or in the grid, and a
    // double click on the grid, click xuan; Esc clicks guan. Works with Form and KeyMap.
    template <class Keys>
    void bindKeys(Keys &keys)
    {
        keys.setEscapeButton(guan);
        auto pick = [this] { xuan->click(); };
        keys.onEnter(search2, pick);
        keys.onEnter(m_grid, pick);
    }

private:
    DbGrid *m_grid;
    QString m_empty;
};
