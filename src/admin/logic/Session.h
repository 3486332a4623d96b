#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class DataModule;

// Who is working with the program in this run and what they may do. The login names the
// operator, the main window reads the rights when it first shows; every window asks it
// (nobody decides from the text of a label).
//
//     if (!Session::current().isAdministrator()) { Msg::warning(…); return; }
//     h.zhidan = Session::current().operatorName();
//     if (Session::current().showsStockPrices()) …
class Session {
public:
    // The nine rights, stored in quanxian.qx by their names (rightName).
    enum class Right {
        SystemSettings,   // 系统设置
        BasicData,        // 基本资料
        Members,          // 会员管理
        Purchases,        // 采购管理
        Sales,            // 销售管理
        OtherStock,       // 其他出入库
        Finance,          // 财务管理
        ZeroStock,        // 库存归零
        StockPrices,      // 显示库存价格
    };
    static QList<Right> allRights();
    static QString rightName(Right r);
    // The built-in operator that nobody may delete and whose rights are fixed.
    static QString administratorName();

    // The session of this run.
    static Session &current();

    // Starts the session of operator: reads its rights from quanxian.
    void start(DataModule &dm, const QString &operatorName);
    // Starts a session with the rights given (nothing is read).
    void set(const QString &operatorName, const QList<Right> &rights);
    // Nobody logged in, no rights.
    void clear() { set(QString(), {}); }

    QString operatorName() const { return m_name; }
    bool isAdministrator() const { return m_name == administratorName(); }
    bool has(Right r) const { return m_rights.contains(r); }
    // The two stock flags: whether the stock window may set the shown stock to zero, and
    // whether stock prices and values are shown.
    bool mayZeroStock() const { return has(Right::ZeroStock); }
    bool showsStockPrices() const { return has(Right::StockPrices); }

private:
    QString m_name;
    QList<Right> m_rights;
};
