#!/usr/bin/env python3
"""Where a process's resident memory grew between two copies of its
/proc/PID/smaps: the change by mapping, anonymous memory split into the
Windows side's under Wine (placed below 0x7f0000000000: the process heaps,
the PE modules' allocations) and the Unix side's (glibc's heap and mmaps,
Mesa's and the Unix halves of Wine's modules)."""
import re
import sys

HEAD = re.compile(r'^([0-9a-f]+)-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$')


def by_mapping(path):
    sums, key = {}, None
    for line in open(path):
        head = HEAD.match(line)
        if head:
            name = head.group(2).strip()
            if not name or name.startswith('[anon'):
                low = int(head.group(1), 16) < 0x7f0000000000
                name = '[anon, Windows side]' if low else '[anon, Unix side]'
            key = name.rsplit('/', 1)[-1]
        elif line.startswith('Rss:') and key:
            sums[key] = sums.get(key, 0) + int(line.split()[1])
    return sums


if len(sys.argv) != 3:
    sys.exit('usage: smaps-growth.py SMAPS-START SMAPS-END')
start, end = by_mapping(sys.argv[1]), by_mapping(sys.argv[2])
grew = sorted(((end.get(k, 0) - start.get(k, 0), k) for k in set(start) | set(end)), reverse=True)
print('resident growth by mapping (KiB, start -> end):')
for delta, k in grew:
    if abs(delta) >= 64:
        print('  %+7d  %s  (%d -> %d)' % (delta, k, start.get(k, 0), end.get(k, 0)))
