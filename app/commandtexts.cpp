/*
 * Keeps every command message in the five UI languages in one lookup table, plus a shared caption.
 * ShowCommandMessage picks the text and caption for the current g_language, appends the caller's
 * detail and hands the result to the platform message box with an OK button.
 */
#include "app/commandtexts.h"

#include "model/uilanguage.h"
#include "platform/prompts.h"

#include <QGuiApplication>

namespace {

// One table row: the message it answers and its text in the five languages, in LangText order.
struct SMessageText
{
    ECommandMessage message;
    LangText text;
};

// Every ECommandMessage value has exactly one row. Texts with %1 and %2 come back with the markers
// in place, because ShowCommandMessage only appends detail and never substitutes them.
const SMessageText MESSAGES[] = {
    {ECommandMessage::SaveFailed,
     {"文件保存失败", "文件保存失败", "文件保存失败", "文件保存失败", "文件保存失败"}},
    {ECommandMessage::OpenFailed,
     {"文件打开失败", "The file could not be opened.", "ไม่สามารถเปิดไฟล์ได้", "Không thể mở tệp.",
      "File tidak dapat dibuka."}},
    {ECommandMessage::ReadFailed,
     {"文件读取失败", "The file could not be read.", "ไม่สามารถอ่านไฟล์ได้", "Không thể đọc tệp.",
      "File tidak dapat dibaca."}},
    {ECommandMessage::PresetTooLarge,
     {"文件过大，不是预设文件", "The file is too large to be a preset.",
      "ไฟล์มีขนาดใหญ่เกินไป ไม่ใช่ไฟล์พรีเซ็ต", "Tệp quá lớn, không phải là tệp cài đặt sẵn.",
      "File terlalu besar untuk sebuah preset."}},
    {ECommandMessage::NotPreset,
     {"该文件不是有效的预设文件", "The file is not a valid preset.", "ไฟล์นี้ไม่ใช่ไฟล์พรีเซ็ตที่ถูกต้อง",
      "Tệp này không phải là tệp cài đặt sẵn hợp lệ.", "File ini bukan preset yang valid."}},
    {ECommandMessage::PresetAdjusted,
     {"预设已导入：%1 个超出范围的值已被限制，%2 项缺失已跳过。",
      "Preset imported: %1 values out of range were limited, %2 missing items were skipped.",
      "นำเข้าพรีเซ็ตแล้ว: จำกัดค่าที่เกินช่วง %1 ค่า และข้ามรายการที่ขาดหายไป %2 รายการ",
      "Đã nhập cài đặt sẵn: %1 giá trị vượt ngoài phạm vi đã được giới hạn, %2 mục bị thiếu đã "
      "được bỏ qua.",
      "Preset telah diimpor: %1 nilai di luar rentang dibatasi, %2 item yang hilang dilewati."}},
    {ECommandMessage::NotArchive,
     {"该文件不是场景存档（应为 72064 字节）", "The file is not a scene archive (72064 bytes).",
      "ไฟล์นี้ไม่ใช่ไฟล์เก็บฉาก (ต้องมีขนาด 72064 ไบต์)",
      "Tệp này không phải là tệp lưu trữ cảnh (phải có 72064 byte).",
      "File ini bukan arsip adegan (seharusnya 72064 byte)."}},
    {ECommandMessage::ArchiveAdjusted,
     {"场景已导入：%1 个超出范围的值已被限制。",
      "Scenes imported: %1 values out of range were limited.", "นำเข้าฉากแล้ว: จำกัดค่าที่เกินช่วง %1 ค่า",
      "Đã nhập các cảnh: %1 giá trị vượt ngoài phạm vi đã được giới hạn.",
      "Adegan telah diimpor: %1 nilai di luar rentang dibatasi."}},
    {ECommandMessage::ScenesLocked,
     {"场景1-6已锁定，不能保存", "Scenes 1 to 6 are locked and cannot be saved.",
      "ฉาก 1 ถึง 6 ถูกล็อกไว้ ไม่สามารถบันทึกได้", "Cảnh 1 đến 6 đã bị khóa, không thể lưu.",
      "Adegan 1 sampai 6 terkunci dan tidak dapat disimpan."}},
    {ECommandMessage::ScenesSkipped,
     {"场景1-6已锁定，已跳过；正在写入场景7-16",
      "Scenes 1 to 6 are locked and were skipped; scenes 7 to 16 are being written.",
      "ฉาก 1 ถึง 6 ถูกล็อกไว้จึงถูกข้าม กำลังเขียนฉาก 7 ถึง 16",
      "Cảnh 1 đến 6 đã bị khóa nên được bỏ qua; đang ghi các cảnh 7 đến 16.",
      "Adegan 1 sampai 6 terkunci dan dilewati; adegan 7 sampai 16 sedang ditulis."}},
    {ECommandMessage::LoaderMissing,
     {"无法启动固件升级程序（config.ini 的 FirmwareLoader 设置）：",
      "The firmware loader (setting FirmwareLoader in config.ini) cannot be started: ",
      "ไม่สามารถเริ่มโปรแกรมอัปเดตเฟิร์มแวร์ได้ (การตั้งค่า FirmwareLoader ใน config.ini): ",
      "Không thể khởi động trình nạp firmware (thiết lập FirmwareLoader trong config.ini): ",
      "Pemuat firmware (pengaturan FirmwareLoader di config.ini) tidak dapat dijalankan: "}},
    {ECommandMessage::ResetEq,
     {"是否重置EQ?", "Reset EQ?", "รีเซ็ต EQ หรือไม่?", "Đặt lại EQ?", "Reset EQ?"}},
    {ECommandMessage::PasswordNotAnswered,
     // The processor may have taken the password and only its answer be lost: no outcome is
     // claimed.
     {"设备没有应答密码修改，请确认设备现在接受哪个密码",
      "The device did not answer the password change; check which password it now accepts.",
      "อุปกรณ์ไม่ตอบสนองการเปลี่ยนรหัสผ่าน โปรดตรวจสอบว่าอุปกรณ์ยอมรับรหัสผ่านใดในตอนนี้",
      "Thiết bị không phản hồi việc đổi mật khẩu; hãy kiểm tra mật khẩu nào thiết bị đang chấp "
      "nhận.",
      "Perangkat tidak menjawab perubahan kata sandi; periksa kata sandi mana yang kini "
      "diterimanya."}},
    {ECommandMessage::ExportAborted,
     {"读取全部场景已中断，已读取的场景保留",
      "Reading all scenes was interrupted; the scenes read so far are kept.",
      "การอ่านฉากทั้งหมดถูกขัดจังหวะ ฉากที่อ่านแล้วยังคงเก็บไว้",
      "Việc đọc tất cả cảnh bị gián đoạn; các cảnh đã đọc được giữ lại.",
      "Pembacaan semua adegan terputus; adegan yang sudah dibaca tetap disimpan."}},
    {ECommandMessage::ImportAborted,
     {"导入全部场景已中断，以下场景未写入：",
      "Importing all scenes was interrupted; these scenes were not written: ",
      "การนำเข้าฉากทั้งหมดถูกขัดจังหวะ ฉากเหล่านี้ไม่ได้ถูกเขียน: ",
      "Việc nhập tất cả cảnh bị gián đoạn; các cảnh sau chưa được ghi: ",
      "Impor semua adegan terputus; adegan berikut tidak ditulis: "}},
};

// The caption shared by every message except SaveFailed.
const LangText CAPTION = {"提示", "prompt", "เคล็ดลับ", "Mẹo", "Tip"};

} // namespace

// Searches the table in order, and LangString picks the entry for the language. A value with no
// row would give an empty QString.
QString CommandMessage(ECommandMessage message, int language)
{
    for (const SMessageText &m : MESSAGES)
        if (m.message == message)
            return LangString(m.text, language);
    return {};
}

QString CommandCaption(ECommandMessage message, int language)
{
    // A file that could not be saved is told under the application's title, as the framework's
    // own message boxes are.
    if (message == ECommandMessage::SaveFailed)
        return QGuiApplication::applicationDisplayName();
    return LangString(CAPTION, language);
}

// Reads the global g_language rather than taking a parameter, so the text, the caption and the
// request's language field always agree. messageId carries the enumerator's integer value, so
// reordering the enum changes the ids.
void ShowCommandMessage(QWidget *parent, ECommandMessage message, const QString &detail)
{
    MessageBoxRequest request;
    // Detail is concatenated as it stands, for example the loader path after LoaderMissing's
    // trailing colon and space.
    request.text = CommandMessage(message, g_language) + detail;
    request.caption = CommandCaption(message, g_language);
    // The box has only an OK button, and MessageBox's result is not used.
    request.type = MB_OK;
    request.messageId = int(message);
    request.language = g_language;
    MessageBox(parent, request);
}
