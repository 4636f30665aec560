#!/usr/bin/env python3
"""Writes the help pages into resources/help: one page a keyword, the contents page and the
keyword index TAMRIE.IDX.  The texts are in pages.py; the commands each page pictures come from
the command table in core/command_codes.h.  Run from anywhere; the output is committed."""

import html
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
sys.path.insert(0, HERE)
from pages import PAGES, PICTURES, SECTIONS  # noqa: E402

# Words that only the editor uses as tags and marks are not pictured.
FIRST_TAG_NUMBER = 500


def command_rows():
    text = open(os.path.join(ROOT, 'core', 'command_codes.h'), encoding='utf-8').read()
    return [(name, int(number), keyword or 'Programming')
            for name, number, _, keyword in re.findall(r'X\((\w+), (\d+), \w+, \w+, ("(\w+)"|nullptr)\)', text)]


def page_name(keyword):
    return keyword.lower() + '.html'


def icons(words):
    return '<img src="icons:%s" alt="">' % ','.join(words)


def main():
    rows = command_rows()
    names = {name for name, _, _ in rows}
    by_keyword = {}
    for name, number, keyword in rows:
        if number < FIRST_TAG_NUMBER:
            by_keyword.setdefault(keyword, []).append(name)
    keywords = set(by_keyword) | set(PICTURES)
    missing = sorted(k for k in keywords if k not in PAGES)
    listed = [k for _, ks in SECTIONS for k in ks]
    unlisted = sorted(k for k in PAGES if k not in listed)
    if missing or unlisted:
        sys.exit('keywords without a page: %s; pages outside the contents: %s' % (missing, unlisted))
    for keyword, (_, _, example, _) in PAGES.items():
        for word in example + PICTURES.get(keyword, []):
            if '.' not in word and word not in names:
                sys.exit('%s: unknown word %s' % (keyword, word))

    out = os.path.join(ROOT, 'resources', 'help')
    section_of = {k: (title, ks) for title, ks in SECTIONS for k in ks}
    for keyword, (title, paragraphs, example, explained) in PAGES.items():
        section, neighbours = section_of[keyword]
        picture = PICTURES.get(keyword, by_keyword.get(keyword, []))
        body = ['<p><a href="index.html">Spis treści</a> &gt; %s</p>' % html.escape(section),
                '<h1><a name="%s">%s</a></h1>' % (keyword.lower(), html.escape(title))]
        if picture:
            body.append('<p>%s</p>' % icons(picture))
        body += ['<p>%s</p>' % html.escape(p) for p in paragraphs]
        if example:
            body += ['<h2>Przykład</h2>', '<p>%s</p>' % icons(example), '<p>%s</p>' % html.escape(explained)]
        others = [k for k in neighbours if k != keyword]
        if others:
            links = ', '.join('<a href="%s">%s</a>' % (page_name(k), html.escape(PAGES[k][0])) for k in others)
            body.append('<p>Zobacz też: %s.</p>' % links)
        write(os.path.join(out, page_name(keyword)), title, body)

    contents = ['<h1>Pomoc Tamriego</h1>',
                '<p>Tamrie to czarodziej, którym kierujesz na scenie. Najpierw budujesz scenę z przedmiotów, '
                'potem czarujesz razem z Tamriem, a w końcu piszesz dla niego programy z ikon poleceń. '
                'Kliknij temat, aby o nim przeczytać.</p>']
    for title, ks in SECTIONS:
        contents.append('<h2>%s</h2>' % html.escape(title))
        contents.append('<ul>%s</ul>' % ''.join(
            '<li><a href="%s">%s</a></li>' % (page_name(k), html.escape(PAGES[k][0])) for k in ks))
    write(os.path.join(out, 'index.html'), 'Pomoc Tamriego', contents)

    # Sorted, so that a keyword's own line comes before every longer keyword it begins.
    lines = ['%s|%s' % (k, page_name(k)) for k in sorted(PAGES, key=str.lower)]
    with open(os.path.join(out, 'TAMRIE.IDX'), 'w', encoding='cp1250', newline='\r\n') as f:
        f.write('\n'.join(lines) + '\n')


def write(path, title, body):
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write('<!DOCTYPE html>\n<html lang="pl">\n<head><meta charset="utf-8"><title>%s</title></head>\n'
                '<body>\n%s\n</body>\n</html>\n' % (html.escape(title), '\n'.join(body)))


if __name__ == '__main__':
    main()
