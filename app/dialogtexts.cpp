#include "app/dialogtexts.h"

const LangText TEXT_VOLLIMIT_CAPTION = {"音量限制", "Volume limit", "จำกัดปริมาณ", "Giới hạn lượng",
                                        "Batas volume"};
const LangText TEXT_VOLLIMIT_START_WORD = {"起始音量", "initial volume", "ระดับเสียงเริ่มต้น",
                                           "Âm lượng bắt đầu", "Volume Mulai"};
const LangText TEXT_VOLLIMIT_MAX_WORD = {"最大音量", "max volume", "ปริมาณสูงสุด", "Âm lượng tối đa",
                                         "Volume maksimum"};
const LangText TEXT_VOLLIMIT_OK = {"确定", "OK", "ยืนยัน", "Chọn", "Oke"};
const LangText TEXT_VOLLIMIT_CANCEL = {"取消", "Cancel", "ยกเลิก", "hủy", "Batalkan"};

const LangText TEXT_DIALOG_OK = {"确定", "OK", "ระบุ", "Xác định", "menentukan"};
const LangText TEXT_DIALOG_CANCEL = {"取消", "Cancel", "การยกเลิก", "Hủy bỏ", "Batalkan"};

const LangText TEXT_ADMIN_PASSWORD_CAPTION = {"超级密码窗口", "Super password window",
                                              "หน้าต่างรหัสผ่านสุดยอด", "Cửa sổ siêu mật khẩu",
                                              "Super jendela kata sandi"};
const LangText TEXT_PASSWORD_CAPTION = {"密码窗口", "Password window", "หน้าต่างรหัสผ่าน",
                                        "Cửa sổ mật khẩu", "Jendela kata sandi"};
const LangText TEXT_PASSWORD_PROMPT = {
    "请输入密码（十六进制）：", "Please enter password(HEX):", "กรุณาใส่รหัสผ่าน (เลขฐานสิบหก):",
    "Vui lòng nhập mật khẩu (hex):", "Silakan masukkan sandi(HEX):"};
// A made-up password: the line only shows how a password is typed.
const LangText TEXT_PASSWORD_EXAMPLE = {
    "例如：0x1A2B3C4D 输入为 1A-2B-3C-4D", "Example: 0x1A2B3C4D is entered as 1A-2B-3C-4D",
    "ตัวอย่าง: 0x1A2B3C4D ป้อนเป็น 1A-2B-3C-4D", "Ví dụ: 0x1A2B3C4D được nhập là 1A-2B-3C-4D",
    "Contoh: 0x1A2B3C4D dimasukkan sebagai 1A-2B-3C-4D"};
const LangText TEXT_SET_PASSWORD_CAPTION = {"修改密码窗口", "Change Password Window",
                                            "แก้ไขหน้าต่างรหัสผ่าน", "Thay đổi cửa sổ mật khẩu",
                                            "Ubah Jendela Sandi"};
const LangText TEXT_SET_PASSWORD_FIRST_ROW = {"输入密码", "Input password", "ป้อนรหัสผ่าน",
                                              "Nhập mật khẩu", "Kata sandi masukan"};
const LangText TEXT_SET_PASSWORD_SECOND_ROW = {"再输入密码", "Retype Password", "ป้อนรหัสผ่านอีกครั้ง",
                                               "Nhập lại mật khẩu", "Masukkan sandi lagi"};
const LangText TEXT_TIPS = {"提示", "Tips", "เคล็ดลับ", "Mẹo", "Tip"};
const LangText TEXT_PASSWORD_EMPTY = {"密码不能为空", "Password cannot be empty",
                                      "รหัสผ่านต้องไม่ว่างเปล่า", "Mật khẩu không được để trống",
                                      "Kata sandi tidak dapat kosong"};
const LangText TEXT_PASSWORD_ERROR = {"密码错误", "Password error", "รหัสผ่านไม่ถูกต้อง", "Mật khẩu sai",
                                      "Galat kata sandi"};
const LangText TEXT_PASSWORD_MISMATCH = {"两次密码不一致", "Password error", "รหัสผ่านไม่ถูกต้อง",
                                         "Mật khẩu sai", "Galat kata sandi"};
// Messages of our own: Chinese and English, English in the other languages' entries.
const LangText TEXT_PASSWORD_NOT_SENT = {
    "未连接设备，密码未修改", "Not connected: the password was not changed.",
    "Not connected: the password was not changed.", "Not connected: the password was not changed.",
    "Not connected: the password was not changed."};
const LangText TEXT_SECRET_NOT_CONFIGURED = {
    "未设置密码：请在 config.ini 中设置 %1", "No password is set: set %1 in config.ini.",
    "No password is set: set %1 in config.ini.", "No password is set: set %1 in config.ini.",
    "No password is set: set %1 in config.ini."};
const LangText TEXT_SECRET_MALFORMED = {
    "config.ini 中的 %1 无效", "The setting %1 in config.ini is not valid.",
    "The setting %1 in config.ini is not valid.", "The setting %1 in config.ini is not valid.",
    "The setting %1 in config.ini is not valid."};

// The Thai and Vietnamese entries are the tool's own texts as it has always shown them; "\?"
// keeps "??)" from being read as a trigraph.
const LangText TEXT_PERMISSION_CAPTION = {"出厂设置权限", "Factory settings permissions",
                                          "?????????????????????????", "Quy?n thi?t l?p nhà máy",
                                          "Pengaturan izin pabrik"};
const LangText TEXT_PERMISSION_PROMPT = {
    "解除1~6修改权限(密码)", "Release 1-6 modification permissions (password)",
    "\?\?\?\?\?\?\?\?\?\?\?\?\?\? 1 ~ 6 \?\?\?\?\?\? (\?\?\?\?\?\?\?\?)",
    "G? b? quy?n thay ??i 1~6 (m?t kh?u)", "Menghapus izin perubahan 1-6 (kata sandi)"};

const LangText TEXT_CHANNEL_NAME_CAPTION = {"修改通道名称", "Change channel name", "แก้ไขชื่อช่อง",
                                            "Thay đổi tên kênh", "Ubah Nama Saluran"};
const LangText TEXT_CHANNEL_NAME_WARNING = {
    "注意:修改完通道名称，请重启软件!!!",
    "Attention: modifying channel name, please restart software!!!",
    "ความสนใจ: ปรับเปลี่ยนชื่อช่องโปรดเริ่มต้นซอฟต์แวร์ใหม่!!!",
    "Lưu ý: sửa đổi tên kênh, vui lòng khởi động lại phần mềm!!!",
    "Catatan: Ubah nama saluran dan restart perangkat lunak!!!"};
const LangText TEXT_CHANNEL_NAME_PROMPT = {"请修改通道名称", "Please modify channel name",
                                           "กรุณาเปลี่ยนชื่อช่อง", "Xin vui lòng thay đổi tên kênh",
                                           "Silakan ubah nama saluran"};
const LangText TEXT_TITLE_NAME_CAPTION = {"修改标题名称", "Change title name", "แก้ไขชื่อส่วนหัว",
                                          "Thay đổi tên tiêu đề", "Mengubah Nama Judul"};
const LangText TEXT_TITLE_NAME_WARNING = {
    "注意:修改完标题名称，请重启软件!!!",
    "Attention: modifying title name, please restart software!!!",
    "ความสนใจ: ปรับเปลี่ยนชื่อชื่อโปรดเริ่มต้นซอฟต์แวร์ใหม่!!!",
    "Lưu ý: sửa đổi tên tiêu đề, vui lòng khởi động lại phần mềm!!!",
    "Perhatian: mengubah nama judul, silakan restart perangkat lunak!!!"};
const LangText TEXT_TITLE_NAME_PROMPT = {"请修改标题名称", "Please modify title name",
                                         "แก้ไขชื่อส่วนหัว", "Thay đổi tên tiêu đề",
                                         "Mengubah Nama Judul"};
const LangText TEXT_SCENE_NAME_CAPTION = {"修改音效名称", "Change effect name", "เปลี่ยนชื่อผลกระทบ",
                                          "Thay đổi tên hiệu ứng", "Ubah nama efek"};
const LangText TEXT_SCENE_NAME_WARNING = {
    "注意:修改完音效名称，请重启软件!!!",
    "Attention: modifying effect name, please restart software!!!",
    "ความสนใจ: การปรับเปลี่ยนชื่อผลโปรดเริ่มต้นซอฟต์แวร์ใหม่!!!",
    "Lưu ý: sửa đổi tên hiệu ứng, vui lòng khởi động lại phần mềm!!!",
    "Perhatian: memodifikasi nama efek, silakan restart perangkat lunak!!!"};
const LangText TEXT_SCENE_NAME_PROMPT = {
    "请修改音效名称", "Please modify effect name", "กรุณาปรับเปลี่ยนชื่อผลกระทบ",
    "Xin vui lòng sửa đổi tên hiệu ứng", "Silakan ubah nama efek"};
const LangText TEXT_SCENE_NAME_DONE = {"修改完成!", "Modification completed!", "แก้ไขเสร็จแล้ว!",
                                       "Sửa đổi hoàn tất!", "Perubahan selesai!"};
const LangText TEXT_SCENE_NAME_DONE_CAPTION = {"提示", "prompt", "เคล็ดลับ", "Mẹo", "Petunjuk"};
