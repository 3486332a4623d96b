# Writes the import templates: one workbook per master table, its sheet "Sheet1" holding
# the column titles the import reads and one example row. Usage: import_templates.py DIR
import datetime
import os
import sys

import xlwt

TEMPLATES = {
    "厂商资料.xls": [
        ("名称", "华美纺织"), ("联系人", "李明"), ("联系方式", "13800000000"),
        ("传真号码", "0571-88886666"), ("联系地址", "杭州市滨江区"), ("邮政编码", "310051"),
        ("开户银行", "工商银行"), ("银行帐号", "6222020000000000"), ("备注", ""),
    ],
    "会员资料.xls": [
        ("会员卡号", "0075"), ("会员姓名", "王芳"), ("性别", "女"), ("会员等级", "普通会员"),
        ("会员折扣", 1), ("总积分", 0), ("总消费", 0), ("生日类型", "阳历"),
        ("生日日期", "1985-06-18"), ("证件编码", ""), ("联系方式", "13900000000"),
        ("联系地址", ""), ("开卡日期", datetime.date(2014, 1, 1)), ("可用标记", "可用"),
    ],
    "商品资料.xls": [
        ("类别", "床上用品"), ("编码", "6901234567890"), ("商品名称", "纯棉四件套 1.8米"),
        ("单位", "套"), ("采购单价", 180), ("销售单价", 298), ("库存数量", 10),
        ("库存单价", 180), ("库存金额", 1800), ("数量提成", 0), ("金额提成", 0),
        ("积分基数", 1), ("商品描述", ""), ("备注", ""), ("打折标记", "打折"),
    ],
    "赠品资料.xls": [
        ("编码", "ZP001"), ("赠品名称", "靠枕"), ("单位", "个"), ("库存数量", 20),
        ("库存单价", 15), ("库存金额", 300), ("所需积分", 500),
    ],
}


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    title = xlwt.easyxf("font: bold on")
    dated = xlwt.easyxf(num_format_str="yyyy-mm-dd")
    # Codes stay text in the example row, so a spreadsheet keeps their leading zeros.
    for name, cells in TEMPLATES.items():
        book = xlwt.Workbook(encoding="utf-8")
        sheet = book.add_sheet("Sheet1")
        for col, (head, example) in enumerate(cells):
            sheet.write(0, col, head, title)
            if isinstance(example, datetime.date):
                sheet.write(1, col, example, dated)
            else:
                sheet.write(1, col, example)
            sheet.col(col).width = 256 * max(10, 2 * len(head) + 4)
        book.save(os.path.join(out, name))


if __name__ == "__main__":
    main()
