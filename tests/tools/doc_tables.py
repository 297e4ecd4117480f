"""Reading the tables of the Markdown guides, shared by the guides' tests."""


def table_after(text, marker):
    """The rows (lists of cell texts) of the first table after the line holding `marker`."""
    at = text.index(marker)
    rows = []
    for line in text[at:].splitlines()[1:]:
        if line.startswith("|"):
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if not set("".join(cells)) <= set("- "):
                rows.append(cells)
        elif rows:
            break
    return rows[1:]  # without the head
