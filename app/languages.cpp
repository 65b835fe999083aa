/*
 * Holds the menu bar and a few main-window captions as tables of five strings, one per language.
 * Each SMenuPopup pairs a caption with one of the item arrays below. MenuBarTable hands out the
 * whole bar as a span over static storage, so a caller can rebuild the menus in any language by
 * picking one string per entry, without copying.
 */
#include "app/languages.h"

namespace {

// A value-initialised item with no command id and no text, used to mark a separator within the
// item arrays.
constexpr SMenuItem SEPARATOR{};

// Items appear in menu order, each text given once per language in the same order as every other
// table here. The letter after & is the keyboard mnemonic.
constexpr SMenuItem FILE_ITEMS[] = {
    {ID_FILE_SINGLE_IMPORT,
     {"单组导入(&O)", "Single Import(&O)", "เดี่ยว นำเข้า(&O)", "Đơn Nhập(&O)", "Tunggal Impor(&O)"}},
    {ID_FILE_SINGLE_EXPORT,
     {"单组导出(&S)", "Single Export(&S)", "เดี่ยว ส่งออก(&S)", "Đơn xuất(&S)", "Tunggal Ekspor(&S)"}},
    SEPARATOR,
    {ID_FILE_IMPORT_ALL, {"全部导入", "Import All", "นำเข้าทั้งหมด", "Nhập tất cả", "Impor Semua"}},
    {ID_FILE_EXPORT_ALL, {"全部导出", "Export All", "ส่งออกทั้งหมด", "Xuất tất cả", "Ekspor Semua"}},
    SEPARATOR,
    {ID_FILE_CONNECT,
     {"连接(&C)", "Connect(&C)", "เชื่อมต่อ(&C)", "Kết nối(&C)", "Menghubungkan(&C)"}},
    SEPARATOR,
    {ID_FILE_EXIT, {"退出(&E)", "Exit(E)", "ออก(E)", "Thoát(&E)", "Keluar(E)"}},
};

constexpr SMenuItem LANGUAGE_ITEMS[] = {
    {ID_LANGUAGE_CHINESE, {"中文(&C)", "Chinese(&C)", "จีน(C)", "Tiếng Hoa(&C)", "China(&C)"}},
    {ID_LANGUAGE_ENGLISH, {"英文(&E)", "Englise(&E)", "อังกฤษ(E)", "Tiếng Anh(&E)", "Inggris(&E)"}},
    {ID_LANGUAGE_THAI, {"泰文(&T)", "Thai(&T)", "ไทย(&T)", "Thái(&T)", "Thai(&T)"}},
    {ID_LANGUAGE_VIETNAMESE,
     {"越南语(&V)", "Vietnamese(&V)", "ภาษาเวียดนาม(&V)", "ViệtName(&V)", "Vietnam(&V)"}},
    {ID_LANGUAGE_INDONESIAN,
     {"印度尼西亚语(&I)", "Indonesia(&I)", "ประเทศอินโดนีเซีย(&I)", "Indonesia(&I)", "Indonesia(&I)"}},
};

constexpr SMenuItem OPERATION_ITEMS[] = {
    {ID_OPERATION_RESET_FACTORY,
     {"恢复出厂设置(&R)", "Reset Factory(&R)", "คืนค่าโรงงาน(&R)", "Trả về mặc định(&R)",
      "Atur Ulang Pabrik(&R)"}},
    {ID_OPERATION_DSP_UPDATE,
     {"DSP固件升级及蓝牙名称修改(&U)", "DSP Update And Bluetooth name modification(&U)",
      "อัพเกรด และการปรับเปลี่ยนชื่อ Bluetooth(&U)", "Cập nhật DSP Và sửa đổi tên Bluetooth(&U)",
      "Memperbarui DSP Dan modifikasi nama Bluetooth(&U)"}},
    SEPARATOR,
    {ID_OPERATION_CHANGE_EFFECT_NAME,
     {"修改音效名称", "Change effect name", "เปลี่ยนชื่อผลกระทบ", "Thay đổi tên hiệu ứng",
      "Ubah nama efek"}},
    {ID_OPERATION_FACTORY_PERMISSION,
     {"出厂设置权限", "Factory settings permissions", "สิทธิ์การตั้งค่าจากโรงงาน",
      "Quyền thiết lập nhà máy", "Pengaturan izin pabrik"}},
    {ID_OPERATION_VOLUME_LIMIT,
     {"音量限制(&L)", "Volume Limit(&L)", "จำกัดปริมาณ(&L)", "Giới hạn lượng(&L)",
      "Batas Volume(&L)"}},
};

// Three popups in bar order: File, Language, Operation. Each refers to its item array, which lives
// as long as the bar.
constexpr SMenuPopup MENU_BAR[] = {
    {{"文件(&F)", "File(F)", "ไฟล์(F)", "Cấu hình(&F)", "Folder(F)"}, FILE_ITEMS},
    {{"语言(&L)", "Language(L)", "ภาษา(L)", "Ngôn ngữ(&L)", "Bahasa(L)"}, LANGUAGE_ITEMS},
    {{"操作(&O)", "Operation(&O)", "การดำเนินการ(&O)", "Chức năng(&O)", "Pengoperasian(&O)"},
     OPERATION_ITEMS},
};

} // namespace

// The span stays valid for the whole run, because MENU_BAR is a namespace-scope constant.
std::span<const SMenuPopup> MenuBarTable()
{
    return MENU_BAR;
}

// Captions used outside the menus, in the same five-language layout.
const LangText TEXT_SAVE = {"保存", "Save", "บันทึก", "Lưu", "Simpan"};
const LangText TEXT_LOAD = {"加载", "Load", "โหลด", "Tải", "Memuat"};
const LangText TEXT_EQ_RESET = {"EQ 重置", "EQ RESET", "EQ RESET", "EQ RESET", "EQ RESET"};
const LangText TEXT_DSP_USAGE = {"DSP占用率", "DSP Rate", "อัตราการเข้าพัก DSP",
                                 "Tỷ lệ chiếm dụng DSP", "Tingkat penjara DSP"};
const LangText TEXT_MEMORY_USAGE = {"内存占用率", "Memory Rate", "อัตราการเข้าพักหน่วยความจำ",
                                    "Tỷ lệ sử dụng bộ nhớ", "Kadar penggunaan ingatan"};
const LangText TEXT_CONNECT = {"连接", "Connect", "การเชื่อมต่อ", "Kết nối", "menyambung"};
