#!/usr/bin/env python3
"""Writes the large benchmark quiz: 95 picture questions with two answers each
(190 answer boxes, 729 controls on the question pane) and a text that each
solved question reveals. Answers are "Ville <n>" and "Fleuve <n>", as the
timing program (bench/player_timing_win.cpp) types them.

The three small pictures it names (wide, tall, square) are committed beside it;
the player enlarges them to its 260 x 260 boxes. Run from anywhere:
    python3 bench/large-quiz/make-quiz.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
QUESTIONS = 95
PICTURES = ["large.gif", "haute.gif", "carree.gif"]


def answers(j):
    return f"Ville {j}", f"Fleuve {j}"


def quiz_source():
    lines = [
        "# Quiz de mesure : 95 questions en images à deux réponses, le plus",
        "# grand quiz que le lecteur accepte. Écrit par make-quiz.py.",
        "",
        'genre = "image"',
        'titre = "Grand quiz de mesure"',
        'auteur = "varlo"',
        'description = "95 images, deux réponses chacune."',
        'reponses_par_question = 2',
        'legende_premiere_reponse = "Ville"',
        'legende_seconde_reponse = "Fleuve"',
        'supplement = "texte"',
        "",
        "codes = [" + ", ".join(f'"Score {k}"' for k in range(1, QUESTIONS + 1)) + "]",
    ]
    for j in range(1, QUESTIONS + 1):
        first, second = answers(j)
        lines += [
            "",
            "[[question]]",
            f'reponse = "{first}"',
            f'seconde_reponse = "{second}"',
            f'image = "{PICTURES[(j - 1) % len(PICTURES)]}"',
            f'texte_en_plus = "Question {j} résolue."',
        ]
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    with open(os.path.join(HERE, "quiz.toml"), "w", encoding="utf-8") as out:
        out.write(quiz_source())
