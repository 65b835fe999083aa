/*
 * Supplies CLumoAudioApp::BuildLabelTables from a fixed list of Chinese and English label pairs.
 * Each call refills both language tables from the UTF-8 literals and then assigns one of them to
 * the active table, g_paramLabels. The leading spaces in some labels are part of the text and are
 * kept.
 */
#include "app/lumoaudio.h"
#include "globaldefinelib/freqgrid.h"

#include <array>

namespace {

// One label index's two texts, both stored as UTF-8 literals.
struct SParamLabel
{
    const char *chinese;
    const char *english;
};

// Entries 0..77; the rest of each table stays empty.
constexpr std::array<SParamLabel, 78> PARAM_LABELS = {{
    {"噪声门", "   NG"},
    {"   启动", "   ST"},
    {"启动时间", "Start Time"},
    {"   释放", "   RT"},
    {"释放时间", "Release Time"},
    {"   联调", "   Link"},
    {"延时", "Delay"},
    {"限幅", "CL"},
    {"高通", "HP"},
    {"低通", "LP"},
    {"输入选择", "Input Choice"},
    {"AUX", "AUX"},
    {"蓝牙", "Bluetooth"},
    {"光纤", "Optical"},
    {"USB声卡", "USB Audio"},
    {"频率", "Freq"},
    {"Q值", "Q"},
    {"增益", "Gain"},
    {"直通", "Bypass"},
    {"分频", "Xover"},
    {"贝塞尔", "Bessel"},
    {"巴特沃斯", "ButterWorth"},
    {"林克维茨", "LinkWitzRiley"},
    {"确定要重置均衡?", "Are you sure you want to reset EQ?"},
    {"提示", "Tips"},
    {"加载电脑效果文件", "Load PC Effect File"},
    {"另存为电脑效果文件", "Save As PC Effect File"},
    {"保存到效果", "Save To Effect"},
    {"加载效果", "Load Effect"},
    {"联调", "Link"},
    {"限幅", "Limit"},
    {"  启动", "  ST"},
    {"  启动时间", "  ATime"},
    {"  释放时间", "  RTime"},
    {"  压缩比", "  Ratio"},
    {"从设备同步数据中...", "synchronize from device..."},
    {"恢复出厂设置", "Restore factory settings"},
    {"总音量", "Master Vol"},
    {"是否将当前参数保存到电脑?", "Do you want to save the current parameters to the computer?"},
    {"正在搜索串口设备...", "Search COM Device..."},
    {"等待同步数据", "Waiting for synchronize data"},
    {"参量均衡", "PEQ"},
    {"低", "Lo"},
    {"高", "Hi"},
    {"BTL模式", "BTL Mode"},
    {"正常", "Normal"},
    {"输出1和输出2 BTL", "Out1 and Out2 BTL"},
    {"输出3和输出2 BTL", "Out3 and Out2 BTL"},
    {">=84℃", ">=84℃"},
    {"83℃", "83℃"},
    {"82℃", "82℃"},
    {"81℃", "81℃"},
    {"80℃", "80℃"},
    {"79℃", "79℃"},
    {"78℃", "78℃"},
    {"温度设置", "Temprature Set"},
    {"固件升级", "Upgrade Firmware"},
    {"打开", "Open"},
    {"保存", "Save"},
    {"类型", "Type"},
    {"回声音量", "Echo Vol"},
    {"回声延时", "Echo delay"},
    {"回声衰减", "Echo decay"},
    {"回声高通", "Echo HP"},
    {"回声低通", "Echo LP"},
    {"回声湿声音量", "Echo Wet Vol"},
    {"回声干声音量", "Echo Dry Vol"},
    {"混响音量", "Reverb Vol"},
    {"房间大小", "RoomSize"},
    {"宽度", "Width"},
    {"混响预延时", "Reverb P-delay"},
    {"混响湿声音量", "Reverb Wet Vol"},
    {"混响干声音量", "Reverb Dry Vol"},
    {"干湿比", "Wet-Dry Ratio"},
    {"混响高通", "Reverb HP"},
    {"混响低通", "Reverb LP"},
    {"回声", "Echo"},
    {"混响", "Reverb"},
}};

} // namespace

void CLumoAudioApp::BuildLabelTables(int language)
{
    // Only indices 0 to 77 are written, so later entries keep whatever they held before.
    for (std::size_t i = 0; i < PARAM_LABELS.size(); ++i) {
        g_paramLabelsZh[i] = QString::fromUtf8(PARAM_LABELS[i].chinese);
        g_paramLabelsEn[i] = QString::fromUtf8(PARAM_LABELS[i].english);
    }
    // Language 0 selects Chinese. Every other value, including the Thai, Vietnamese and Indonesian
    // indices, selects English.
    g_paramLabels = language == 0 ? g_paramLabelsZh : g_paramLabelsEn;
}
