# The abandoned town's own text lines: signs, the people's words and the replies to them.
LINES = {
    5600: ("WELCOME · POPULATION", "ДОБРО ПОЖАЛОВАТЬ · НАСЕЛЕНИЕ"),
    5601: ("TOWER ↑", "ВЫШКА ↑"),
    5602: ("STATION · DESERT →", "СТАНЦИЯ · ПУСТЫНЯ →"),
    5603: ("← FOREST", "← ЛЕС"),
    5604: ("STATION · NO TRAINS", "СТАНЦИЯ · ПОЕЗДОВ НЕТ"),
    5605: ("GOODS · OPEN", "ТОВАРЫ · ОТКРЫТО"),
    5606: ("BUREAU · STAFF ONLY", "БЮРО · ТОЛЬКО ДЛЯ СОТРУДНИКОВ"),
    5607: ("Welded shut from the inside. The Bureau does not take its subjects back this way.",
           "Заварено изнутри. Этим путём Бюро своих подопытных назад не забирает."),
    5608: ("PULL FOR PICK-UP", "ДЁРНИ — ЗАБЕРУТ"),
    5609: ("HIGH VOLTAGE · DO NOT LISTEN", "ВЫСОКОЕ НАПРЯЖЕНИЕ · НЕ СЛУШАТЬ"),
    5610: ("A man stands by the doorway as if he has been waiting there for years. \"Nobody leaves this town. "
           "You could stop trying. Sit down with me and let it be over.\"",
           "У двери стоит человек, будто ждёт здесь годами. «Из этого города никто не уходит. Можно "
           "перестать пытаться. Сядь со мной, и пусть всё закончится»."),
    5611: ("Sit down with him. Give up.", "Сесть рядом. Сдаться."),
    5612: ("Walk on.", "Идти дальше."),
    5613: ("A man walks between the burnt trees, round and round the same stump. \"I counted them. Every "
           "night there is one tree more.\"",
           "Между обгоревшими деревьями бродит человек, кругами вокруг одного пня. «Я их считал. Каждую "
           "ночь деревом больше»."),
    5614: ("Leave him to his counting.", "Оставить его считать."),
    5615: ("The pipe sweats rust. Where it has split, clean water drips into the sand and is gone at once.",
           "Труба сочится ржавчиной. Там, где её разорвало, в песок капает чистая вода и тут же пропадает."),
    5616: ("Catch the water in your hands.", "Набрать воды в ладони."),
    5617: ("Leave.", "Уйти."),
    5618: ("A place on the table is free of dust: something small stood here for a long time.",
           "На столе есть место без пыли: здесь долго стояло что-то маленькое."),
    5619: ("Put the figure back.", "Поставить фигурку на место."),
    5620: ("A pale man on the platform, waiting for a train. He does not look at you, but he holds out a "
           "travel card. \"You will need it more than I do. Or take the ladder. The ladder is for those who "
           "have stopped waiting.\"",
           "Бледный человек на перроне ждёт поезда. На вас он не смотрит, но протягивает проездной. "
           "«Тебе он нужнее, чем мне. Или иди по лестнице. Лестница — для тех, кто ждать перестал»."),
    5621: ("Take his travel card.", "Взять его проездной."),
    5622: ("Show me the ladder.", "Покажи лестницу."),
    5623: ("Something glints under the grating: a key on a rotten string. It was put there to be found.",
           "Под решёткой что-то блестит: ключ на истлевшей верёвке. Его положили, чтобы нашли."),
    5624: ("Fish it out.", "Достать."),
    5625: ("The man in the square speaks without turning round. \"They sent you to listen. Then listen: "
           "the tower talks at night, and everyone who answered it is still here.\"",
           "Человек на площади говорит, не оборачиваясь. «Тебя прислали слушать. Так слушай: по ночам "
           "вышка говорит, и все, кто ей ответил, до сих пор здесь»."),
    5626: ("Repeat his words into the radio.", "Повторить его слова в рацию."),
    5627: ("The trader smiles with too many teeth. \"Everything here was someone's. What will you give?\"",
           "Торговец улыбается, и зубов у него слишком много. «Всё здесь было чьим-то. Что дашь?»"),
    5628: ("Buy the resonator hanging round his neck.", "Купить резонатор, что висит у него на шее."),
    5629: ("Sell him the stone key.", "Продать ему каменный ключ."),
    5630: ("Trade rounds for food.", "Обменять патроны на еду."),
    5631: ("A man in rags by the bench. \"Got a key, I have. Got a radio that talks to the dead. Got "
           "nothing for free.\"",
           "У скамейки стоит человек в лохмотьях. «Ключ у меня есть. Рация есть, что с мёртвыми говорит. "
           "Даром — ничего»."),
    5632: ("Ask for the key.", "Попросить ключ."),
    5633: ("Ask about the radio.", "Спросить про рацию."),
    5634: ("Offer to help him.", "Предложить помощь."),
    5635: ("A small stone figure stands among the ashes, clean, as if someone wipes it every day.",
           "Среди пепла стоит маленькая каменная фигурка — чистая, будто её протирают каждый день."),
    5636: ("Take the figure.", "Взять фигурку."),
    5637: ("A telephone. The receiver is warm and there is breathing on the line.",
           "Телефон. Трубка тёплая, а в ней кто-то дышит."),
    5638: ("Dial the number scratched beside it.", "Набрать номер, нацарапанный рядом."),
    5639: ("The driver keeps his engine running and his eyes on the road. \"Where to?\"",
           "Водитель не глушит мотор и не сводит глаз с дороги. «Куда?»"),
    5640: ("To the town square.", "На городскую площадь."),
    5641: ("To the base.", "На базу."),
    5642: ("To the tower.", "К вышке."),
    5643: ("The ladder goes down into the dust. From up here the town looks like it is holding its breath.",
           "Лестница уходит вниз, в пыль. Отсюда кажется, что город затаил дыхание."),
    5644: ("Climb down.", "Спуститься."),
    8400: ("The hobo looks at you for a long time. \"Help? Nobody has offered since the trains stopped. "
           "Then listen at night. When the radio says my name, come and tell me who is asking.\"",
           "Бродяга долго смотрит на вас. «Помочь? Никто не предлагал с тех пор, как встали поезда. Тогда "
           "слушай по ночам. Когда рация назовёт моё имя, приди и скажи, кто спрашивает»."),
    8401: ("Promise to listen.", "Пообещать слушать."),
    8700: ("SIGNALS · KEEP LOCKED", "СИГНАЛЬНАЯ · ДЕРЖАТЬ ЗАПЕРТЫМ"),
    8701: ("The station's old radio set is still warm. On its tape the hobo's voice reads out everyone who "
           "waited on this platform. The last name is his own.",
           "Старая станционная рация ещё тёплая. На плёнке голос бродяги читает имена всех, кто ждал на этом "
           "перроне. Последнее имя — его собственное."),
}
