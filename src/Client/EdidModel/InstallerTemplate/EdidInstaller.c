/* The EDID installer program: the desktop client saves a copy of this
 * program with the display's name, vendor and product and EDID patched into
 * the record below. Run, it shows what it carries and writes the EDID
 * beside itself as a raw .bin and as a monitor driver .inf, so that the
 * integrator installs the override with the operating system's own tools.
 * It changes nothing in the registry. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#pragma pack(push, 1)
struct InstallerRecord {
    char name[16];
    unsigned char vendorProduct[4];
    unsigned char reserved[4];
    unsigned char signature[8];
    unsigned char edid[1024];
};
#pragma pack(pop)

/* volatile: the client patches these bytes in the file, so the compiler
 * must read them at run time instead of folding the initial values in. */
volatile struct InstallerRecord record = {
    "JWF1234",
    { 0x0E, 0x55, 0x34, 0x12 },
    { 0, 0, 0, 0 },
    { 0x71, 0x42, 0x12, 0x83, 0x54, 0x24, 0x95, 0x66 },
    { 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, [18] = 0x01, [19] = 0x03 }
};

static unsigned char edid[1024];

static int blockCount(void)
{
    int n = 1;
    for (int i = 1; i < 8; ++i)
        if (edid[i * 128] != 0)
            n = i + 1;
    return n;
}

static void writeBin(const char *path, int n)
{
    FILE *f = fopen(path, "wb");
    if (!f || fwrite(edid, 128, (size_t)n, f) != (size_t)n)
        printf("Cannot write %s\n", path);
    if (f)
        fclose(f);
}

static void writeInf(const char *path, const char *id, const char *model, int n)
{
    static const char *const head =
        "[Version]\r\nSignature=\"$Windows NT$\"\r\nClass=Monitor\r\n"
        "ClassGUID={4d36e96e-e325-11ce-bfc1-08002be10318}\r\nProvider=%%MFR%%\r\n\r\n"
        "[Manufacturer]\r\n%%MFR%%=Monitor,NTx86,NTamd64\r\n\r\n"
        "[Monitor.NTx86]\r\n%%MODEL%%=Monitor.Install,MONITOR\\%s\r\n\r\n"
        "[Monitor.NTamd64]\r\n%%MODEL%%=Monitor.Install,MONITOR\\%s\r\n\r\n"
        "[Monitor.Install]\r\nDelReg=Monitor.DelReg\r\n\r\n"
        "[Monitor.Install.HW]\r\nDelReg=Monitor.DelReg\r\nAddReg=Monitor.AddReg\r\n\r\n"
        "[Monitor.DelReg]\r\nHKR,EDID_OVERRIDE\r\nHKR,MODES\r\nHKR,,DPMS\r\nHKR,,ICMProfile\r\n"
        "HKR,,MaxResolution\r\nHKR,,PreferredMode\r\n\r\n[Monitor.AddReg]\r\n";
    FILE *f = fopen(path, "wb");
    if (!f) {
        printf("Cannot write %s\n", path);
        return;
    }
    fprintf(f, head, id, id);
    for (int b = 0; b < n; ++b) {
        if (b > 0 && edid[b * 128] == 0)
            continue;
        fprintf(f, "HKR,EDID_OVERRIDE,\"%d\",0x01", b);
        for (int i = 0; i < 128; ++i)
            fprintf(f, ",0x%02X", edid[b * 128 + i]);
        fprintf(f, "\r\n");
    }
    fprintf(f, "\r\n[Strings]\r\nMFR=\"EDID Override\"\r\nMODEL=\"%s\"\r\n", model);
    fclose(f);
}

int main(void)
{
    char name[16];
    char id[8];
    char path[MAX_PATH + 8];
    for (int i = 0; i < 1024; ++i)
        edid[i] = record.edid[i];
    for (int i = 0; i < 15; ++i)
        name[i] = record.name[i];
    name[15] = 0;
    for (char *c = name; *c; ++c)
        if (*c < 0x20 || *c == '"' || *c == 0x7F)
            *c = '_';

    const unsigned v = ((unsigned)edid[8] << 8) | edid[9];
    snprintf(id, sizeof id, "%c%c%c%02X%02X", '@' + ((v >> 10) & 31), '@' + ((v >> 5) & 31), '@' + (v & 31),
             edid[11], edid[10]);
    const unsigned char *t = edid + 54;
    const unsigned clock = (unsigned)t[0] | ((unsigned)t[1] << 8);
    const unsigned h = t[2] | ((t[4] & 0xF0u) << 4);
    const unsigned vert = t[5] | ((t[7] & 0xF0u) << 4);
    printf("EDID installer \"%s\"\nDisplay %s\n", name, id);
    if (clock)
        printf("First timing %u x %u, %u.%02u MHz\n", h, vert, clock / 100, clock % 100);

    DWORD len = GetModuleFileNameA(NULL, path, MAX_PATH);
    if (len == 0 || len >= MAX_PATH)
        return 1;
    char *dot = strrchr(path, '.');
    char *slash = strrchr(path, '\\');
    if (!dot || (slash && dot < slash))
        dot = path + len;
    const int n = blockCount();
    strcpy(dot, ".bin");
    writeBin(path, n);
    printf("Written %s\n", path);
    strcpy(dot, ".inf");
    writeInf(path, id, name, n);
    printf("Written %s\n", path);
    return 0;
}
