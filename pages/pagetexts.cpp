#include "pages/pagetexts.h"

#include "model/sharedglobals.h"

QString Text(const PageText &text)
{
    const int language = g_language >= 0 && g_language < int(text.size()) ? g_language : 0;
    return QString::fromUtf8(text[std::size_t(language)]);
}

const PageText EQ_ROW_CAPTIONS[4] = {
    {"增益", "Gain", "เกน", "Biên độ", "Gain"},
    {"类型", "Type", "ชนิด", "Loại", "Tipe"},
    {"频率", "Freq", "ความถี่", "Tần số", "Freq"},
    {"Q值", "Q", "Q", "Độ nhọn", "Q"},
};

const PageText SWITCH_ON_TEXT = {"打开", "open", "เปิด", "Mở", "buka"};
const PageText SWITCH_OFF_TEXT = {"关闭", "close", "ปิด", "Đóng cửa", "tutup"};

const PageText COMP_CAPTIONS[5] = {
    {"压限启动电平：", "Limit:", "จำกัด:", "Giới hạn:", "Terbatas"},
    {"压限比例：", "Ratio:", "อัตราส่วน:", "Tỉ lệ:", "Rasio"},
    {"压限软拐点：", "Soft Knee:", "เข่าอ่อน:", "Đầu gối mềm:", "Lutut Lembut"},
    {"压限启动时间：", "Attack Time:", "เวลาโจมตี:", "Thời gian tấn công:", "Waktu Serangan"},
    {"压限释放时间：", "Release Time:", "เวลาโพสต์:", "Thời gian phát hành:", "Waktu Lepaskan:"},
};

const PageText GATE_CAPTIONS[5] = {
    {"噪声门进入电平:", "Start Gate:", "ประตูเริ่มต้น:", "Cửa khởi động:", "Mulai Gerbang:"},
    {"噪声门退出电平:", "End Gate:", "ประตูท้าย:", "Cổng cuối:", "Gerbang Akhir:"},
    {"噪声门保持时间:", "Hold Time:", "ถือเวลา:", "Giữ thời gian:", "Saktu Tunggu:"},
    {"噪声门淡入时间:", "Attack Time:", "เวลาโจมตี:", "Thời gian tấn công:", "Waktu Serangan:"},
    {"噪声门淡出时间:", "Release Time:", "เวลาโพสต์:", "Thời gian phát hành:", "Waktu Lepaskan:"},
};

const PageText COMP_SWITCH_CAPTION = {
    "压限开关:", "Limit switch:", "สวิตช์จํากัด:", "Công tắc giới hạn:", "Batas saklar:"};
const PageText GATE_SWITCH_CAPTION = {"噪声门开关:", "Noisegate switch:", "สวิตช์ประตูเสียงรบกวน:",
                                      "Công tắc tiếng ồn:", "Saklar pintu kebisingan:"};

const PageText MUSIC_INPUT_CAPTION = {
    "音乐输入:", "Music input:", "เลือก อินพุท:", "Ngõ vào:", "Input Musik:"};
const PageText VBASS_LOW_PASS_CAPTION = {
    "虚拟低音低通截止频率:", "VBass low cutoff frequency:", "VBass ความถี่ตัดต่ำ:",
    "VBass tần số cắt thấp:", "VBass frekuensi rendah:"};
const PageText VBASS_HIGH_PASS_CAPTION = {
    "虚拟低音高通频率:", "VBass high frequency:", "VBass ความถี่สูง:", "VBass tần số cao:",
    "Frekuensi tinggi VBass:"};
const PageText VBASS_INTENSITY_CAPTION = {
    "虚拟低音强度:", "Vbass intensity:", "ความเข้มข้น Vbass:", "Mức độ Vbass:", "Intensitas Vbass:"};
const PageText VBASS_PREGAIN_CAPTION = {
    "虚拟低音增益:", "Vbass PreGain:", "กำไรเบสเสมือน:", "Tăng âm bass ảo:", "Peningkatan VBass:"};
const PageText VBASS_SWITCH_CAPTION = {
    "虚拟低音开关:", "Vbass SW:", "สวิตช์ Vbass:", "Chuyển đổi Vbass:", "Saklar Vbass:"};
const PageText LOUDNESS_OFF_TEXT = {"等响:关", "equal loudness:close", "เสียงเท่ากัน: ปิด",
                                    "Đang xem mục từ: off", "Menunggu suara: off"};
const PageText LOUDNESS_ON_TEXT = {"等响:开", "equal loudness:open", "เสียงเท่ากัน: เปิด",
                                   "Chờ đợi: bật", "Menunggu suara: Buka"};
const PageText BASS_ENHANCE_OFF_TEXT = {"低音增强:关", "bass enhance:close",
                                        "การเพิ่มประสิทธิภาพเบส: ปิด", "Tăng cường Bass: Tắt",
                                        "Pembesaran Bass: Mati"};
const PageText BASS_ENHANCE_ON_TEXT = {"低音增强:开", "bass enhance:open", "การเพิ่มประสิทธิภาพเบส: บน",
                                       "Bass tăng cường: On", "Pembesaran Bass: On"};
