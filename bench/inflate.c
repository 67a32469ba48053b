/* The art check's yardstick in the benchmark: zlib inflating a PNG's image
 * data, the IDAT chunks' bytes one after another, into a buffer of the
 * image's rows, as any PNG reader must. It checks nothing beyond what zlib
 * does; it is not a second implementation of the tool and is never
 * installed. Prints the bytes inflated. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

static unsigned long big_endian(const unsigned char *at)
{
    return (unsigned long)at[0] << 24 | (unsigned long)at[1] << 16 | (unsigned long)at[2] << 8 | at[3];
}

int main(int argc, char **argv)
{
    static const int CHANNELS[7] = {1, 0, 3, 1, 2, 0, 4};
    FILE *in;
    long size;
    unsigned char *png, *data, *rows;
    unsigned long at = 8, data_size = 0, width, height, row_bytes, rows_size, got;
    z_stream stream;

    if (argc != 2 || (in = fopen(argv[1], "rb")) == NULL || fseek(in, 0, SEEK_END) != 0 || (size = ftell(in)) < 33 ||
        fseek(in, 0, SEEK_SET) != 0) {
        return 1;
    }
    png = malloc((size_t)size);
    data = malloc((size_t)size);
    if (png == NULL || data == NULL || fread(png, 1, (size_t)size, in) != (size_t)size) {
        return 1;
    }
    fclose(in);
    width = big_endian(png + 16);
    height = big_endian(png + 20);
    row_bytes = (width * png[24] * (unsigned long)CHANNELS[png[25] % 7] + 7) / 8;
    rows_size = height * (row_bytes + 1);
    while (at + 12 <= (unsigned long)size) {
        const unsigned long length = big_endian(png + at);
        if (memcmp(png + at + 4, "IDAT", 4) == 0) {
            memcpy(data + data_size, png + at + 8, length);
            data_size += length;
        }
        at += 12 + length;
    }
    rows = malloc(rows_size);
    memset(&stream, 0, sizeof stream);
    if (rows == NULL || inflateInit(&stream) != Z_OK) {
        return 1;
    }
    stream.next_in = data;
    stream.avail_in = (uInt)data_size;
    stream.next_out = rows;
    stream.avail_out = (uInt)rows_size;
    if (inflate(&stream, Z_FINISH) != Z_STREAM_END) {
        return 1;
    }
    got = stream.total_out;
    inflateEnd(&stream);
    printf("%lu\n", got);
    return got == rows_size ? 0 : 1;
}
