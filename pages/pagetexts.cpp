#include "pages/pagetexts.h"

QString ChannelName(int tab)
{
    return g_channelNames[tab][IsUiLanguage(g_language) ? g_language : UI_LANG_CHINESE];
}

const LangText EQ_ROW_CAPTIONS[4] = {
    {"增益", "Gain", "เกน", "Biên độ", "Gain"},
    {"类型", "Type", "ชนิด", "Loại", "Tipe"},
    {"频率", "Freq", "ความถี่", "Tần số", "Freq"},
    {"Q值", "Q", "Q", "Độ nhọn", "Q"},
};

const LangText SWITCH_ON_TEXT = {"打开", "open", "เปิด", "Mở", "buka"};
const LangText SWITCH_OFF_TEXT = {"关闭", "close", "ปิด", "Đóng cửa", "tutup"};

const LangText COMP_CAPTIONS[5] = {
    {"压限启动电平：", "Limit:", "จำกัด:", "Giới hạn:", "Terbatas"},
    {"压限比例：", "Ratio:", "อัตราส่วน:", "Tỉ lệ:", "Rasio"},
    {"压限软拐点：", "Soft Knee:", "เข่าอ่อน:", "Đầu gối mềm:", "Lutut Lembut"},
    {"压限启动时间：", "Attack Time:", "เวลาโจมตี:", "Thời gian tấn công:", "Waktu Serangan"},
    {"压限释放时间：", "Release Time:", "เวลาโพสต์:", "Thời gian phát hành:", "Waktu Lepaskan:"},
};

const LangText GATE_CAPTIONS[5] = {
    {"噪声门进入电平:", "Start Gate:", "ประตูเริ่มต้น:", "Cửa khởi động:", "Mulai Gerbang:"},
    {"噪声门退出电平:", "End Gate:", "ประตูท้าย:", "Cổng cuối:", "Gerbang Akhir:"},
    {"噪声门保持时间:", "Hold Time:", "ถือเวลา:", "Giữ thời gian:", "Saktu Tunggu:"},
    {"噪声门淡入时间:", "Attack Time:", "เวลาโจมตี:", "Thời gian tấn công:", "Waktu Serangan:"},
    {"噪声门淡出时间:", "Release Time:", "เวลาโพสต์:", "Thời gian phát hành:", "Waktu Lepaskan:"},
};

const LangText COMP_SWITCH_CAPTION = {
    "压限开关:", "Limit switch:", "สวิตช์จํากัด:", "Công tắc giới hạn:", "Batas saklar:"};
const LangText GATE_SWITCH_CAPTION = {"噪声门开关:", "Noisegate switch:", "สวิตช์ประตูเสียงรบกวน:",
                                      "Công tắc tiếng ồn:", "Saklar pintu kebisingan:"};

const LangText MUSIC_INPUT_CAPTION = {
    "音乐输入:", "Music input:", "เลือก อินพุท:", "Ngõ vào:", "Input Musik:"};
const LangText VBASS_LOW_PASS_CAPTION = {
    "虚拟低音低通截止频率:", "VBass low cutoff frequency:", "VBass ความถี่ตัดต่ำ:",
    "VBass tần số cắt thấp:", "VBass frekuensi rendah:"};
const LangText VBASS_HIGH_PASS_CAPTION = {
    "虚拟低音高通频率:", "VBass high frequency:", "VBass ความถี่สูง:", "VBass tần số cao:",
    "Frekuensi tinggi VBass:"};
const LangText VBASS_INTENSITY_CAPTION = {
    "虚拟低音强度:", "Vbass intensity:", "ความเข้มข้น Vbass:", "Mức độ Vbass:", "Intensitas Vbass:"};
const LangText VBASS_PREGAIN_CAPTION = {
    "虚拟低音增益:", "Vbass PreGain:", "กำไรเบสเสมือน:", "Tăng âm bass ảo:", "Peningkatan VBass:"};
const LangText VBASS_SWITCH_CAPTION = {
    "虚拟低音开关:", "Vbass SW:", "สวิตช์ Vbass:", "Chuyển đổi Vbass:", "Saklar Vbass:"};
const LangText LOUDNESS_OFF_TEXT = {"等响:关", "equal loudness:close", "เสียงเท่ากัน: ปิด",
                                    "Đang xem mục từ: off", "Menunggu suara: off"};
const LangText LOUDNESS_ON_TEXT = {"等响:开", "equal loudness:open", "เสียงเท่ากัน: เปิด",
                                   "Chờ đợi: bật", "Menunggu suara: Buka"};
const LangText BASS_ENHANCE_OFF_TEXT = {"低音增强:关", "bass enhance:close",
                                        "การเพิ่มประสิทธิภาพเบส: ปิด", "Tăng cường Bass: Tắt",
                                        "Pembesaran Bass: Mati"};
const LangText BASS_ENHANCE_ON_TEXT = {"低音增强:开", "bass enhance:open", "การเพิ่มประสิทธิภาพเบส: บน",
                                       "Bass tăng cường: On", "Pembesaran Bass: On"};

// Microphone pages.
const LangText FBC_MODE_ITEMS[4] = {
    {"关闭", "OFF", "ปิด", "Tắt", "Mati"},
    {"模式1", "Mode1", "ตัวเลือก1", "Chế độ 1", "Mode1"},
    {"模式2", "Mode2", "ตัวเลือก2", "Chế độ 2", "Mode2"},
    {"模式3", "Mode3", "ตัวเลือก3", "Chế độ 3", "Mode3"},
};
const LangText FBC_CAPTION = {
    "FBC模式:", "FBC Mode:", "ฟีดแบค ตัวเลือก:", "Chế độ chống hú:", "Mode FBE:"};
const LangText MIC_EFFECT_VOLUME_CAPTION = {
    "麦克风效果音量：", "Mic effect volume:", "เสียงไมโครโฟนผล:", "Âm lượng hiệu ứng microphone:",
    "Volum efek mikrofon:"};
const LangText MIC_DIRECT_VOLUME_CAPTION = {
    "麦克风直达声音量：", "Mic direct volume:", "ไมโครโฟนตรงระดับเสียง:", "Micro trực tiếp âm thanh:",
    "Volum suara langsung mikrofon:"};
const LangText MIC_LINK_CAPTION = {"通道联调", "Channel Link", "การเชื่อมต่อ", "Liên điều",
                                   "Debugging kongsi"};

// Effect page.
const LangText ECHO_NAME = {"回声", "Echo", "เสียงสะท้อน", "Tiếng vọng", "Echoes"};
const LangText REVERB_NAME = {"混响", "Reverb", "เสียงสะท้อน", "Comment", "reverberation"};
const LangText EFFECT_SWITCH_ON_TEXT = {"效果开", "Effect open", "ผลเปิด", "Hiệu ứng bật",
                                        "Efek terbuka"};
const LangText EFFECT_SWITCH_OFF_TEXT = {"效果关", "Effect close", "ผลกระทบปิด", "Tắt hiệu ứng",
                                         "Efek Matikan"};
const LangText ECHO_VOLUME_CAPTION = {"回声效果音量:", "Echo Effect Volume:", "ระดับเสียงสะท้อน:",
                                      "Âm lượng hiệu ứng Echo:", "Volum efek eko:"};
const LangText ECHO_DELAY_CAPTION = {
    "回声延时时间:", "Echo delay:", "หน่วงเวลา  เอคโค่:", "Độ trễ:", "Memperlambat Gema:"};
const LangText ECHO_DECAY_CAPTION = {
    "回声重复比:", "Echo decay:", "สลาย เอคโค่:", "Độ suy giảm:", "Gema Menyeluruh:"};
const LangText ECHO_WET_CAPTION = {"回声湿音音量:", "Echo Wet Sound Volume:", "Echo ระดับเสียงเปียก:",
                                   "Âm lượng ướt Echo:", "Volum suara basah Echo:"};
const LangText ECHO_DRY_CAPTION = {"回声干音音量:", "Echo Dry Tone Volume:", "Echo ระดับเสียงแห้ง:",
                                   "Âm lượng khô Echo:", "Volum nada kering Echo:"};
const LangText ECHO_HIGH_PASS_CAPTION = {"回声高通：", "Echo High Pass:", "เอคโค่  ตัดเสียงต่ำ:",
                                         "Cắt tần số thấp:", "Menggema Tingkat Tinggi:"};
const LangText ECHO_LOW_PASS_CAPTION = {"回声低通：", "Echo Low Pass:", "เอคโค่  ตัดเสียงสูง:",
                                        "Cắt tần số cao:", "Menggema Tingkat Rendah:"};
const LangText REVERB_VOLUME_CAPTION = {
    "混响效果音量:", "Reverb Effect Volume:", "เสียงสะท้อนผลกระทบ:", "Hiệu ứng Reverb Volume:",
    "Volum efek terbalik:"};
const LangText REVERB_ROOM_SIZE_CAPTION = {
    "房间大小：", "RoomSize:", "ขนาดห้อง:", "Kích thước phòng:", "Ukuran Ruangan:"};
const LangText REVERB_WIDTH_CAPTION = {"立体声宽度：",
                                       "Width:", "ความกว้างห้อง:", "Chiều rộng:", "Lebar:"};
const LangText REVERB_PRE_DELAY_CAPTION = {
    "混响预延时：", "REVERB PreDelay:", "เสียงก้อง ก่อนหน่วงเวลา:", "Độ trễ trước reverb:",
    "Memperlambat Sebelum Berkumandang:"};
const LangText REVERB_WET_CAPTION = {"混响湿音音量：",
                                     "Reverb Wet Sound Volume:", "เสียงสะท้อนระดับเสียงเปียก:",
                                     "Reverb âm lượng ướt:", "Volum basah Reverberasi:"};
const LangText REVERB_DRY_CAPTION = {
    "混响干音音量:", "Reverb Dry Sound Volume:", "เสียงสะท้อนเสียงแห้ง:", "Reverb âm lượng khô:",
    "Reverb volume suara kering:"};
const LangText REVERB_DRY_WET_RATIO_CAPTION = {"干湿比：", "Wet-Dry Ratio:", "อัตราส่วนเปียกและแห้ง:",
                                               "Tỷ lệ khô và ướt:", "Nisbah basah kering:"};
const LangText REVERB_HIGH_PASS_CAPTION = {"混响高通：", "Reverb High Pass:", "เสียงก้อง ตัดเสียงต่ำ:",
                                           "Cắt tần số thấp:", "Berkumandang Tingkat Tinggi:"};
const LangText REVERB_LOW_PASS_CAPTION = {"混响低通：", "Reverb Low Pass:", "เสียงก้อง ตัดเสียสูง:",
                                          "Cắt tần số cao:", "Berkumandang Tingkat Rendah:"};
const LangText XOVER_FREQ_CAPTIONS[2] = {
    {"高通：", "HP:", "ตัดเสียสูง:", "Cắt tần số cao:", "Tingkat Rendah:"},
    {"低通：", "LP:", "ตัดเสียสูง:", "Cắt tần số cao:", "Tingkat Rendah:"},
};
const LangText XOVER_FAMILY_CAPTION = {"类型：", "Type: ", "ชนิด:", "Loại:", "Tipe:"};
const LangText XOVER_SLOPE_CAPTION = {"斜率：", "slope:", "ความชัน:", "Độ dốc:", "cerun:"};
const LangText XOVER_FAMILY_NAMES[3] = {
    {"贝塞尔", "BeSSeL", "เบสเซล", "Việt", "Bessel"},
    {"巴特沃斯", "butterworth", "บัตเตอร์เวิร์ ธ", "bởi Butterworth", "Batworth"},
    {"宁克", "Linkwitz-Riley", "นิงเกอร์", "Việt", "Ningke"},
};
const LangText XOVER_TOGGLE_TEXTS[2] = {
    {"高通", "HP", "ตัดเสียสูง", "Cắt tần số cao", "Tingkat Rendah"},
    {"低通", "LP", "ตัดเสียสูง", "Cắt tần số cao", "Tingkat Rendah"},
};

const LangText ROUTE_WORD = {"路由", "Route ", "เส้นทาง ", "Đường đi ", "Rute "};
const LangText ROUTE_LEFT_WORD = {"左", " Left", " ซ้าย", " Trái", " Kiri"};
const LangText ROUTE_RIGHT_WORD = {"右", " Right", " ขวา", " phải", " Kanan"};

const LangText PHASE_CAPTION = {"相位:", "Phase:", "ระยะ:", "Giai đoạn:", "fase:"};
const LangText DELAY_CAPTION = {"延时:", "Delay:", "หน่วงเวลา:", "Độ trễ:", "Memperlambat:"};
const LangText VOLUME_WORD = {"音量:", " volume:", " ระดับเสียง:", " Âm lượng:", " Volume suara:"};
const LangText GAIN_WORD = {"增益:", " gain:", " กำไร:", " Tăng:", " Keuntungan:"};
const LangText MUTE_TEXT = {"静音", "Mute", "ปิด", "Ngắt tiếng", "Bisu"};
const LangText OUT_LINK_CAPTION = {"通道联调", "Channel Link", "การเชื่อมต่อ", "Liên điều",
                                   "Debugging kongsi"};

const LangText OTG_VOLUME_CAPTION = {"OTG音量:", "Left channel volume:", "??????????????:",
                                     "?m l??ng kênh trái:", "Volum saluran kiri:"};
