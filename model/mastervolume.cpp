/*
 * Converts master volumes between the model's steps and the processor's values, using the step
 * table or the dB level according to the dB mode, which is read under the image lock.
 */
#include "model/mastervolume.h"

#include "globaldefinelib/conversions.h"

bool VolumeInDbMode(int master)
{
    CSceneImageLock lock; // the reply decoder sets the modes on the reader thread
    return g_volumeDbMode[master] != 0;
}

int MasterDeviceValue(int master, int volume)
{
    // The mode comes from the fader's first master, so row 1 (the second music value) follows row
    // 0's mode.
    const bool dbMode = VolumeInDbMode(StripMaster(MASTER_VOLUMES[master].strip));
    return MasterVolumeToDevice(volume, dbMode, *MASTER_VOLUMES[master].steps);
}

int MasterModelValue(int master, int device)
{
    return MasterVolumeFromDevice(device, VolumeInDbMode(master), MASTER_VOLUMES[master].toStep);
}
